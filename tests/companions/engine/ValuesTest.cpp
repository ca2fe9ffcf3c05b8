#include <algorithm>
#include <numeric>

#include "companions/engine/Fixture.h"
#include "kq/vel/flex/FlexData.h"
#include "support/Bytes.h"

namespace kq::test {
namespace {

using EngineValues = EngineTest;

VarData ArrayOf(uint32_t count, double first) {
  std::vector<double> numbers(count);
  std::iota(numbers.begin(), numbers.end(), first);
  vel::Vector<uint32_t> dimensions;
  dimensions.push_back(count);
  vel::FlexData array;
  array.setNumericArray(vel::FdTypeCode::Double, dimensions, numbers.data(),
                        numbers.data() + count);
  return VarData(std::move(array));
}

TEST_F(EngineValues, AnOpenGetsTheCurrentValueAndThenItsStatus) {
  addProcess(u"idle", false);
  addVariable(u"idle", u"level");
  const std::pair<const char16_t*, Transcript> cases[] = {
      {kLevel, {"1 = 7", "1 open"}},
      {uR"(PLANT\'Tank'\FLOW)", {"1 unknown", "1 open"}},
      {uR"(system\anything)", {"1 quality 32", "1 open"}},
      {uR"(plant\nothing)", {"1 missing"}},
      {uR"(plant\nothing\flow)", {"1 missing"}},
      {uR"(plant\tank)", {"1 missing"}},
      {u"plant", {"1 missing"}},
      {uR"(idle\level)", {"1 stopped"}},
      {uR"(nobody\level)", {"1 stopped"}},
      {uR"(plant\'level)", {"1 bad URL"}},
      {u"", {"1 bad URL"}},
  };
  for (const auto& [variable, expected] : cases) {
    Client client = connect();
    client.subscribe(1, variable);
    EXPECT_EQ(client.hear(expected.size()), expected) << vel::AnsiString(variable).c_str();
  }
}

TEST_F(EngineValues, ABurstReachesEverySubscriberInOrderWithRisingTimes) {
  constexpr int kCount = 100'000;
  Client subscribers[] = {subscriberOf(kLevel), subscriberOf(uR"(Plant\LEVEL)")};
  Client writer = writerOf(kLevel);
  const vel::AbsTime start = vel::AbsTime::now() - vel::AbsTime(1);
  wire::ByteQueue burst;
  for (int i = 0; i < kCount; ++i)
    wire::Append(burst, wire::Write{1, {}}, wire::OutgoingValue(VarData(i * 1.0)));
  ASSERT_TRUE(writer.sendBytes(burst.bytes()));
  writer.awaitWrites(kCount);

  for (Client& subscriber : subscribers) {
    vel::AbsTime last = start;
    for (int i = 0; i < kCount; ++i) {
      const auto update = subscriber.expect<wire::Update>();
      ASSERT_EQ(wire::ReceivedValue(update.value).toInt32(), i);
      ASSERT_EQ(update.quality, 0U);
      ASSERT_TRUE(update.timestamp - std::exchange(last, update.timestamp) > vel::AbsTime(99e-9));
    }
  }
}

TEST_F(EngineValues, ValuesOfEverySizeArriveWholeAndInOrder) {
  Client subscriber = subscriberOf(kLevel);
  Client writer = writerOf(kLevel);
  std::vector<VarData> values;
  wire::ByteQueue writes;
  for (const uint32_t count : {1, 400'000, 4'000, 4'200, 8'100, 8'200, 8'300, 1, 300'000, 9'000}) {
    values.push_back(ArrayOf(count, static_cast<double>(values.size())));
    values.emplace_back(count);
  }
  for (const VarData& value : values)
    wire::Append(writes, wire::Write{1, {}}, wire::OutgoingValue(value));
  ASSERT_TRUE(writer.sendBytes(writes.bytes()));
  writer.awaitWrites(values.size());

  for (const VarData& value : values)
    EXPECT_TRUE(wire::ReceivedValue(subscriber.expect<wire::Update>().value) == value);
}

TEST_F(EngineValues, DeliveryStopsAndResumesWithTheCurrentValueAndItsOwnTime) {
  Client watcher = subscriberOf(kLevel);
  Client client = subscriberOf(kLevel);
  client.openWriter(2, kLevel);
  client.send(wire::SetDelivery{1, false, 0});
  EXPECT_HEARS(client, "2 open");
  client.write(2, 8);
  EXPECT_HEARS(client, "write done");

  client.send(wire::SetDelivery{1, true, 5});
  const auto update = client.expect<wire::Update>();
  EXPECT_EQ(update.epoch, 5);
  EXPECT_EQ(wire::ReceivedValue(update.value).toInt32(), 8);
  EXPECT_TRUE(update.timestamp == watcher.expect<wire::Update>().timestamp);

  client.send(wire::Close{1});
  client.write(2, 9);
  EXPECT_HEARS(client, "write done");
  client.send(wire::Close{2});
  watcher.send(wire::Close{1});
  watcher.subscribe(2, kLevel);
  EXPECT_HEARS(watcher, "1 = 9", "2 = 9", "2 open");
}

TEST_F(EngineValues, RefusedWritesAreAnsweredInOrderAndChangeNothing) {
  Client client = subscriberOf(kLevel);
  client.openWriter(2, kLevel);
  EXPECT_HEARS(client, "2 open");
  client.openWriter(3, uR"(System\x)");
  EXPECT_HEARS(client, "3 open");

  const VarData array = ArrayOf(3, 0);
  const wire::OutgoingValue outgoing(array);
  Bytes overlong(outgoing.size());
  outgoing.encode(overlong);
  Bytes garbled = overlong;
  std::fill(garbled.begin() + 8, garbled.end(), 0xFF);
  overlong.insert(overlong.end(), 4, 0);
  for (const Bytes& bytes : {Bytes(), FromHex("03000000 00"), overlong, garbled}) {
    client.send(wire::Write{2, bytes});
    EXPECT_HEARS(client, "write bad value");
  }

  wire::ByteQueue writes;
  for (const wire::ItemId item : {2, 1, 1, 3, 99})
    wire::Append(writes, wire::Write{item, {}}, wire::OutgoingValue(VarData(item * 10)));
  client.sendBytes(writes.bytes());
  EXPECT_HEARS(client, "1 = 20", "write done", "2 times write denied", "2 times write missing");
  client.send(wire::SetDelivery{1, true, 1});
  EXPECT_HEARS(client, "1 = 20");
}

// The answers to writes wait a few milliseconds to be gathered, unless the client asks for them.
TEST_F(EngineValues, WritesAreAnsweredWhenAskedForAndElseSoonAfter) {
  Client subscriber = subscriberOf(kLevel);
  Client writer = writerOf(kLevel);
  for (const int value : {8, 9}) {
    writer.write(1, value);
    EXPECT_HEARS(subscriber, "1 = " + std::to_string(value));
  }
  writer.send(wire::AnswerWrites());
  writer.awaitWrites(2);

  writer.write(1, 10);
  EXPECT_HEARS(subscriber, "1 = 10");
  EXPECT_HEARS(writer, "write done");
  writer.send(wire::AnswerWrites());
  writer.write(1, 11);
  writer.send(wire::AnswerWrites());
  EXPECT_HEARS(writer, "write done");
}

TEST_F(EngineValues, ListingsShowWhatRunsWithItsCurrentValues) {
  addProcess(u"idle", false);
  addVariable(u"plant", u"a.b", 1);
  Client writer = writerOf(kLevel);
  writer.write(1, 8);
  writer.awaitWrites(1);

  Client client = connect();
  EXPECT_EQ(client.browse(u""), (Transcript{"plant:2", "end ok"}));
  EXPECT_EQ(client.browse(u"Plant"), (Transcript{"level:7 = 8", "tank:4", "a.b:7 = 1", "end ok"}));
  EXPECT_EQ(client.browse(uR"(plant\tank)"), (Transcript{"flow:7", "end ok"}));
  EXPECT_EQ(client.browse(uR"(plant\nothing)"), Transcript{"end missing"});
  EXPECT_EQ(client.browse(u"idle"), Transcript{"end stopped"});
  EXPECT_EQ(client.browse(u"'plant"), Transcript{"end bad URL"});
}

}  // namespace
}  // namespace kq::test
