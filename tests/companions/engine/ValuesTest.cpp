#include <algorithm>
#include <bit>
#include <deque>
#include <mutex>
#include <numeric>

#include <asio/executor_work_guard.hpp>

#include "companions/engine/Fixture.h"
#include "engine/server/Peer.h"
#include "kq/vel/flex/FlexData.h"
#include "support/Bytes.h"

namespace kq::test {
namespace {

using EngineValues = EngineTest;

// What all the peers of a `PeersInProcess` send, in one order, as "name: message".
class Journal {
 public:
  void add(std::string line) {
    const std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }

  // The next `count` lines, or those that have come by the deadline.
  Transcript next(size_t count) {
    Transcript taken;
    std::ignore = WaitUntil([&] {
      const std::lock_guard lock(mutex_);
      for (; taken.size() < count && !lines_.empty(); lines_.pop_front())
        taken.push_back(lines_.front());
      return taken.size() == count;
    });
    return taken;
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> lines_;
};

// A peer of the engine's loop in this process. Its time for held answers never comes, so that it
// gets them only by asking; it notes instead that it would have waited for it.
class QuietPeer final : public engine::Peer {
 public:
  QuietPeer(engine::Loop& loop, engine::Variables& variables, engine::Checker& checker,
            Journal& journal, std::string name)
      : Peer(loop, variables, checker,
             std::bit_cast<uint32_t>(std::array<uint8_t, 4>{127, 0, 0, 1})),
        journal_(journal),
        name_(std::move(name)) {}

  // On the loop's thread.
  void receive(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
      const std::span<uint8_t> room = input_.room();
      const size_t count = std::min(room.size(), bytes.size());
      std::copy_n(bytes.begin(), count, room.begin());
      input_.commit(count);
      bytes = bytes.subspan(count);
    }
    handleAll(input_);
  }

 private:
  void send(engine::Output& output) override {
    for (auto pieces = output.next(); !pieces[0].empty() || !pieces[1].empty();
         pieces = output.next()) {
      for (const std::span<const uint8_t> piece : pieces) received_.append(piece);
      output.consume(pieces[0].size() + pieces[1].size());
    }
    while (const std::optional<wire::EngineMessage> message = wire::TakeEngineMessage(received_))
      note(Client::wordsOf(*message));
  }
  void hangUp() noexcept override { note("hung up"); }
  void resume() override { handleAll(input_); }
  void awaitAnswerTime() override { note("answers later"); }

  void note(const std::string& what) { journal_.add(name_ + ": " + what); }

  Journal& journal_;
  const std::string name_;
  engine::Input input_;       // On the loop's thread.
  wire::ByteQueue received_;  // On the loop's thread.
};

// The engine's loop and variables, with peers that the test talks to through the loop's mailbox.
class PeersInProcess {
 public:
  // The loop's context would stop once it has nothing to do, as it has no socket to wait on.
  PeersInProcess() : busy_(std::in_place, loop_.context().get_executor()) { loop_.start(); }
  // As the server does: the peers go once the threads that use them have ended.
  ~PeersInProcess() {
    checker_.stop();
    busy_.reset();
    loop_.stop();
    peers_.clear();
  }

  QuietPeer& add(std::string name) {
    return *peers_.emplace_back(
        std::make_shared<QuietPeer>(loop_, variables_, checker_, journal, std::move(name)));
  }

  // Hands the peer the messages at once, as one read of its socket.
  void tell(QuietPeer& peer, const wire::ByteQueue& messages) {
    const std::span<const uint8_t> bytes = messages.bytes();
    loop_.mailbox()->post(
        [&peer, bytes = std::vector<uint8_t>(bytes.begin(), bytes.end())] { peer.receive(bytes); });
  }

  Journal journal;

 private:
  engine::Checker checker_{1};
  engine::Loop loop_;
  engine::Variables variables_{loop_.mailbox()};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> busy_;
  // Added on the test's thread, and from then on used only on the loop's.
  std::vector<std::shared_ptr<QuietPeer>> peers_;
};

// A write of a number, among the messages of `Messages`.
struct WriteOf {
  wire::ItemId item;
  double number;
};

void AppendTo(wire::ByteQueue& queue, const WriteOf& write) {
  wire::Append(queue, wire::Write{write.item, {}}, wire::OutgoingValue(VarData(write.number)));
}
void AppendTo(wire::ByteQueue& queue, const auto& message) { wire::Append(queue, message); }

wire::ByteQueue Messages(const auto&... messages) {
  wire::ByteQueue queue;
  (AppendTo(queue, messages), ...);
  return queue;
}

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
// The engine's timer would answer here in any case, so what a request does by itself is shown by
// peers whose timer never fires, below.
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

// Only a request gets held answers here, and it is answered once the messages that came with it
// are handled: after the subscribers got the value, whatever came before it.
TEST_F(EngineValues, ARequestGetsTheHeldAnswersOnceTheSubscribersHaveTheirValues) {
  PeersInProcess peers;
  QuietPeer& subscriber = peers.add("subscriber");
  QuietPeer& writer = peers.add("writer");
  const vel::WideString path = uR"(\\anywhere\)" + vel::WideString(kLevel);
  peers.tell(subscriber, Messages(wire::Hello(), wire::Open{1, false, true, 0, path}));
  EXPECT_EQ(peers.journal.next(3),
            (Transcript{"subscriber: something else", "subscriber: 1 = 7", "subscriber: 1 open"}));
  peers.tell(writer, Messages(wire::Hello(), wire::Open{1, true, false, 0, path}));
  EXPECT_EQ(peers.journal.next(2), (Transcript{"writer: something else", "writer: 1 open"}));

  peers.tell(writer, Messages(WriteOf{1, 8}));
  EXPECT_EQ(peers.journal.next(2), (Transcript{"writer: answers later", "subscriber: 1 = 8"}));
  peers.tell(writer, Messages(wire::AnswerWrites()));
  EXPECT_EQ(peers.journal.next(1), Transcript{"writer: write done"});

  // As from two waiting writes: the first request is handled before the subscriber hears anything.
  peers.tell(writer,
             Messages(WriteOf{99, 1}, wire::AnswerWrites(), WriteOf{1, 9}, wire::AnswerWrites()));
  EXPECT_EQ(peers.journal.next(3),
            (Transcript{"subscriber: 1 = 9", "writer: write missing", "writer: write done"}));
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
