#include <cstring>
#include <list>

#include "companions/engine/Fixture.h"
#include "engine/server/Seats.h"
#include "support/Bytes.h"

namespace kq::test {
namespace {

class HostilePeer : public EngineTest {
 protected:
  void expectOthersAreServed() {
    writer_.write(1, 8);
    EXPECT_HEARS(writer_, "write done");
    EXPECT_HEARS(subscriber_, "1 = 8");
  }

  Client subscriber_ = subscriberOf(kLevel);
  Client writer_ = writerOf(kLevel);
};

TEST_F(HostilePeer, GarbageCostsOnlyItsConnection) {
  const std::string hello = "07000000 01 48534B4C 0300 ";
  const std::string open = "0E000000 02 01000000 00 00 0000 01000000 78 ";
  const std::string cases[] = {
      "474554202F20485454502F312E310D0A",  // Another protocol.
      "07000000 01 48534B4C 0200",         // An older version.
      "00000010 04 01000000",              // A large write in place of the greeting.
      hello + hello,
      hello + "FFFFFFFF 04",
      hello + "06000000 08 01000000 00",  // An engine's message.
      hello + "03000000 05 0100",         // Too short.
      hello + "05000000 06 FF000000",     // A text that isn't there.
      hello + open + open,
  };
  for (const std::string& bytes : cases) {
    Client peer = connectSilently();
    peer.sendBytes(FromHex(bytes));
    EXPECT_TRUE(peer.isDismissed()) << bytes;
    expectOthersAreServed();
  }
}

// Whatever a client sent before: a greeting, an item, or half a message, as of one whose sending
// has stopped.
TEST_F(HostilePeer, SilenceEndsAConnectionWhateverItSentBefore) {
  Client halfWay = writerOf(kFlow);
  halfWay.sendBytes(FromHex("11000000 04 01000000 0300"));
  Client opened = subscriberOf(kFlow);
  Client silent = connectSilently();
  expectOthersAreServed();

  for (Client* peer : {&silent, &opened, &halfWay}) EXPECT_TRUE(peer->isDismissed());
  Client subscriber = subscriberOf(kLevel);
  Client writer = writerOf(kLevel);
  writer.write(1, 9);
  EXPECT_HEARS(writer, "write done");
  EXPECT_HEARS(subscriber, "1 = 9");
}

TEST_F(EngineTest, ASilentClientLosesItsSeatToOneThatWaits) {
  constexpr size_t kDescriptors = 48;
  if (!LimitDescriptors(kDescriptors)) GTEST_SKIP() << "this system has no such limit";
  engine_.restart();
  LimitDescriptors(std::nullopt);

  // One more than there are seats, each greeting and subscribing, and then silent.
  std::list<Client> crowd;
  while (crowd.size() <= kDescriptors - engine::Seats::kReserve) {
    Client& peer = crowd.emplace_back(connectSilently());
    peer.send(wire::Hello());
    peer.subscribe(1, kLevel);
  }
  Client newcomer = connectSilently();
  newcomer.send(wire::Hello());
  EXPECT_TRUE(crowd.front().isDismissed());
  newcomer.expect<wire::Hello>();
  newcomer.subscribe(1, kLevel);
  EXPECT_HEARS(newcomer, "1 = 7", "1 open");
}

TEST_F(HostilePeer, AStalledSubscriberLosesOnlyOldValuesAndIsTold) {
  constexpr int kMegabytes = 56;
  Client stalled = subscriberOf(kFlow);
  stalled.subscribe(2, kLevel);
  EXPECT_HEARS(stalled, "2 = 7", "2 open");
  Client flooder = writerOf(kFlow);
  const Bytes block(1 << 20);
  wire::ByteQueue encoded;
  wire::Append(encoded, wire::Write{1, {}},
               wire::OutgoingValue(VarData::newRaw(block.data(), 1 << 20)));
  Bytes write(encoded.bytes().begin(), encoded.bytes().end());
  for (int i = 1; i <= kMegabytes; ++i) {
    write.back() = static_cast<uint8_t>(i);
    flooder.sendBytes(write);
    flooder.awaitWrites(1);
    // By now the system's buffers are full, and all that surrounds this value will be dropped.
    if (i == kMegabytes / 3) expectOthersAreServed();
  }

  int last = 0;
  int sinceLoss = 0;
  bool gotQuietVariable = false;
  while (last != kMegabytes) {
    const auto update = stalled.expect<wire::Update>();
    gotQuietVariable |= update.item == 2;
    if (update.item == 2) continue;
    const int number = update.value.back();
    const bool followsLoss = std::exchange(last, number) != number - 1;
    EXPECT_EQ(update.quality, followsLoss ? uint64_t{1} << 35 : 0) << number;
    sinceLoss = followsLoss ? 1 : sinceLoss + 1;
  }
  EXPECT_TRUE(gotQuietVariable);
  EXPECT_GE(sinceLoss, 28);
  EXPECT_LE(sinceLoss, 33);
}

TEST_F(HostilePeer, OneThatHoardsItemsIsDismissed) {
  Client peer = connect();
  wire::ByteQueue encoded;
  wire::Append(encoded,
               wire::Open{0, false, false, 0, vel::WideString(std::u16string(60'000, u'x'))});
  Bytes open(encoded.bytes().begin(), encoded.bytes().end());
  for (wire::ItemId item = 0; item < 1000 && peer.sendBytes(open);) {
    ++item;
    std::memcpy(&open[wire::kHeaderSize], &item, sizeof item);
  }
  EXPECT_TRUE(peer.isDismissed());
  expectOthersAreServed();
}

TEST_F(EngineTest, RunningOutOfDescriptorsOnlyKeepsNewcomersWaiting) {
  constexpr size_t kDescriptors = 48;
  if (!LimitDescriptors(kDescriptors)) GTEST_SKIP() << "this system has no such limit";
  engine_.restart();
  LimitDescriptors(std::nullopt);

  Client writer = writerOf(kLevel);
  std::list<Client> crowd;
  while (crowd.size() < kDescriptors) crowd.emplace_back(connectSilently()).send(wire::Hello());
  Client newcomer = connectSilently();
  newcomer.send(wire::Hello());

  // By the first heartbeat the engine has taken in all that it can.
  crowd.front().expect<wire::Hello>();
  crowd.front().fromEngine();
  EXPECT_EQ(newcomer.socket().available(), 0U);
  addVariable(u"plant", u"new", 1);
  writer.subscribe(2, uR"(plant\new)");
  EXPECT_HEARS(writer, "2 = 1", "2 open");

  crowd.clear();
  newcomer.expect<wire::Hello>();
}

}  // namespace
}  // namespace kq::test
