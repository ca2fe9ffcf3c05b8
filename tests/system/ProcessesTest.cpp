/*
 * Sets several programs to work on one engine at once: the test process and child processes that
 * run the ChildRole constants below. A child and its test keep in step by lines of text, such as
 * "ready" once the child is connected. Sequence, Merged and Blocks are callback contexts, filled
 * by the callback thread while another thread waits on a promise or on atomics. Each is declared
 * before the connection that holds its address, so it is destroyed after it.
 */
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <future>
#include <list>
#include <string>

#include "system/Fixture.h"

namespace kq::test {
namespace {

// HOSKEL_TEST_STREAM_VALUES makes the stream longer, for a run by hand.
int64_t StreamLength() {
  constexpr int64_t kInCi = 100'000;
  const char* setting = std::getenv("HOSKEL_TEST_STREAM_VALUES");
  return setting ? std::stoll(setting) : kInCi;
}

// Checks that the values 1 to `last` arrive, each once and in order.
class Sequence {
 public:
  explicit Sequence(int64_t last) : last_(last) {}

  static void onData(QRBConnection /*connection*/, QRBData data, void* sequence) {
    const Data owned(data);
    static_cast<Sequence*>(sequence)->take(NumberOf(data));
  }

  // What went wrong, or "whole and in order".
  std::string verdict() {
    // Can be asked once, since a second get_future would throw. A ready future also makes the
    // plain fault_ readable here, because take writes it before set_value. After a timeout a
    // callback may still be running, so only the atomic next_ is read: 4 is due, so 3 came.
    return done_.get_future().wait_for(kDeadline) == std::future_status::ready
               ? fault_.value_or("whole and in order")
               : "only " + std::to_string(next_ - 1) + " values came";
  }

 private:
  // On the one callback thread.
  void take(std::optional<double> value) {
    // Values past the last are ignored, since counting them would call set_value again, which
    // throws.
    if (next_ > last_) return;
    // Whole numbers up to 2^53 are exact as doubles, so equality is a fair test, and an empty
    // optional differs from any number. The first fault is kept: for 1, 3, 4 it stays "3.000000
    // came where 2 was due".
    if (value != static_cast<double>(next_.load()) && !fault_) {
      fault_ = (value ? std::to_string(*value) : "no number") + " came where " +
               std::to_string(next_) + " was due";
    }
    // Counts arrivals even after a fault. With a last of 3, the third arrival makes next_ 4 and
    // ends the wait.
    if (++next_ > last_) done_.set_value();
  }

  const int64_t last_;
  std::atomic<int64_t> next_ = 1;
  std::optional<std::string> fault_;
  std::promise<void> done_;
};

const ChildRole kStreamSubscriber("StreamSubscriber", [](const Arguments& arguments) {
  Sequence sequence(std::stoll(arguments.at(1)));
  Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateSubscriber(arguments.at(0).c_str(), Sequence::onData, nullptr, &sequence,
                               kPatience, nullptr, out);
  });
  // The parent writes nothing before it has read this line, as earlier values could be missing
  // from the sequence.
  Say("ready");
  Say(sequence.verdict());
  QRBFinish();
  // It has disposed of the connection.
  subscriber.release();
  return 0;
});

using Processes = SystemTest;

TEST_F(Processes, ABufferedWritersStreamReachesSubscribersInOtherProcessesWholeAndInOrder) {
  const int64_t length = StreamLength();
  std::list<ChildProcess> subscribers;
  for (int i = 0; i < 2; ++i)
    subscribers.emplace_back(kStreamSubscriber, Arguments{kLevel, std::to_string(length)});
  for (ChildProcess& subscriber : subscribers) ASSERT_EQ(subscriber.readLine(), "ready");

  // The default stream is a hundred times this size, so the buffer can't hold it whole and has to
  // empty along the way.
  constexpr int32_t kBufferSize = 1000;
  const Connection writer = BufferedWriter(kLevel, kBufferSize);
  for (int64_t value = 1; value <= length; ++value) Put(writer, static_cast<double>(value));
  Must(QRBFlushAllConnections(kPatience));
  for (ChildProcess& subscriber : subscribers) {
    EXPECT_EQ(subscriber.readLine(), "whole and in order");
    EXPECT_EQ(subscriber.wait(), 0);
  }
}

// Queues values, lets its connection go and finishes at once.
const ChildRole kQueuer("Queuer", [](const Arguments& arguments) {
  const int64_t count = std::stoll(arguments.at(1));
  Connection writer = BufferedWriter(arguments.at(0), static_cast<int32_t>(count));
  for (int64_t value = 1; value <= count; ++value) Put(writer, static_cast<double>(value));
  // Disposes of the connection without a flush, so values may still be queued. The owner is empty
  // afterwards and needs no release after the finish.
  writer.reset();
  QRBFinish();
  return 0;
});

TEST_F(Processes, QueuedWritesOutliveTheirConnectionAndTheLibrary) {
  constexpr int64_t kCount = 10'000;
  Sequence sequence(kCount);
  const Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateSubscriber(kLevel, Sequence::onData, nullptr, &sequence, kPatience, nullptr,
                               out);
  });
  ChildProcess queuer(kQueuer, Arguments{kLevel, std::to_string(kCount)});
  EXPECT_EQ(queuer.wait(), 0);
  EXPECT_EQ(sequence.verdict(), "whole and in order");
}

// Writes the values first, first + step, ... through a buffered writer, once told to.
const ChildRole kSeriesWriter("SeriesWriter", [](const Arguments& arguments) {
  const double first = std::stod(arguments.at(1));
  const double step = std::stod(arguments.at(2));
  const int count = std::stoi(arguments.at(3));
  Connection writer = BufferedWriter(arguments.at(0), count);
  Say("ready");
  // Any line will do. It holds the writer back until the parent has seen both of them connected.
  Listen();
  // From 1 and 1 come 1, 2, 3 and so on, from -1 and -1 come -1, -2, -3, so the sign tells Merged
  // which writer a value is from.
  for (int index = 0; index < count; ++index) Put(writer, first + step * index);
  Must(QRBFlushAllConnections(kPatience));
  QRBFinish();
  writer.release();
  return 0;
});

// Records the values and their times; each is a positive or a negative count.
struct Merged {
  static void onData(QRBConnection /*connection*/, QRBData data, void* context) {
    const Data owned(data);
    auto& self = *static_cast<Merged*>(context);
    // What holds no number becomes 0, which fails the check below, as the magnitude due is at
    // least 1. A missing time becomes 0 and fails as well, being no later than lastTime.
    const double value = NumberOf(data).value_or(0);
    const uint64_t time = TimeOf(data).value_or(0);
    double& last = value > 0 ? self.lastUp : self.lastDown;
    // Each sign counts on its own, while the times must rise strictly across both. For 1, -1, 2
    // the magnitudes due are 1, 1 and 2, so any interleaving of the writers passes.
    if (std::abs(value) != std::abs(last) + 1 || time <= self.lastTime) self.fault = true;
    last = value;
    self.lastValue = value;
    self.lastTime = time;
    // Raised last, so that a thread which sees the full count also sees the lastValue and fault of
    // that arrival.
    ++self.count;
  }

  double lastUp = 0;
  double lastDown = 0;
  uint64_t lastTime = 0;
  std::atomic<double> lastValue = 0;
  std::atomic<int> count = 0;
  std::atomic<bool> fault = false;
};

TEST_F(Processes, WritersInTwoProgramsAreMergedInOrderWithRisingTimes) {
  constexpr int kEach = 10'000;
  Merged merged;
  const Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateSubscriber(kLevel, Merged::onData, nullptr, &merged, kPatience, nullptr, out);
  });
  ChildProcess up(kSeriesWriter, Arguments{kLevel, "1", "1", std::to_string(kEach)});
  ChildProcess down(kSeriesWriter, Arguments{kLevel, "-1", "-1", std::to_string(kEach)});
  for (ChildProcess* writer : {&up, &down}) ASSERT_EQ(writer->readLine(), "ready");
  for (ChildProcess* writer : {&up, &down}) writer->writeLine("go");
  for (ChildProcess* writer : {&up, &down}) EXPECT_EQ(writer->wait(), 0);

  EXPECT_TRUE(WaitUntil([&] { return merged.count == 2 * kEach; })) << merged.count;
  EXPECT_FALSE(merged.fault);
  // Either writer may come last, so the value that the engine kept is compared with the one the
  // subscriber saw last.
  EXPECT_EQ(NumberOf(Read(Reader(kLevel)).get()), merged.lastValue.load());
}

TEST_F(Processes, AKilledSubscriberCostsNobodyElse) {
  constexpr int64_t kCount = 20'000;
  ChildProcess victim(kStreamSubscriber, Arguments{kLevel, std::to_string(kCount)});
  ASSERT_EQ(victim.readLine(), "ready");
  Sequence sequence(kCount);
  const Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateSubscriber(kLevel, Sequence::onData, nullptr, &sequence, kPatience, nullptr,
                               out);
  });
  const Connection writer = BufferedWriter(kLevel, 1000);
  for (int64_t value = 1; value <= kCount; ++value) {
    if (value == kCount / 2) victim.kill();
    Put(writer, static_cast<double>(value));
  }
  EXPECT_EQ(sequence.verdict(), "whole and in order");
}

// Writes and takes values, and ends while they are under way. With "slow", its data callback is
// busy when it ends.
const ChildRole kLeaver("Leaver", [](const Arguments& arguments) -> int {
  // This and arrivals are static because a lambda that captures would not convert to the plain
  // function pointer of a callback.
  static std::atomic<bool> slow = arguments.at(1) == "slow";
  static std::atomic<int> arrivals = 0;
  const auto onData = [](QRBConnection /*connection*/, QRBData data, void* /*context*/) {
    QRBDisposeData(data);
    // Counted before the sleep, so that the main thread can leave while this callback is still
    // busy.
    ++arrivals;
    if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  const Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateSubscriber(arguments.at(0).c_str(), onData, nullptr, nullptr, kPatience,
                               nullptr, out);
  });
  const Connection writer = BufferedWriter(arguments.at(0), 100'000);
  for (int value = 1; value <= 10'000; ++value) Put(writer, value);
  if (!WaitUntil([] { return arrivals > 0; })) return 1;
  Say("leaving");
  // Ends the process without unwinding this function, so neither connection is disposed of and
  // QRBFinish is not called here.
  std::exit(0);
});

TEST_F(Processes, AProgramMayEndWhileValuesFlowWithoutFinishing) {
  for (const char* callback : {"quick", "slow"}) {
    ChildProcess leaver(kLeaver, Arguments{kLevel, callback});
    EXPECT_EQ(leaver.readLine(), "leaving");
    EXPECT_EQ(leaver.wait(), 0) << callback;
  }
}

// Blocks of 64 KiB, numbered by their first sample.
constexpr uint64_t kBlockSize = 8192;

Data Block(double number) {
  std::vector<double> samples(kBlockSize, number);
  return Make<Data>([&](QRBData* out) {
    return QRBCreateArrayDataValue(out, QRBTypeDouble, samples.data(), 1, &kBlockSize);
  });
}

// Gives 0 for what can't be read as an array of doubles. Blocks are numbered from 1, so onData
// takes a 0 as out of order.
double NumberOfBlock(QRBData block) {
  std::vector<double> samples(kBlockSize);
  if (QRBGetArrayDataValue(block, QRBTypeDouble, samples.data(), samples.size()) != QRBSuccess)
    return 0;
  return samples.front();
}

// What a subscriber to blocks has seen.
struct Blocks {
  static void onData(QRBConnection /*connection*/, QRBData data, void* context) {
    const Data owned(data);
    auto& self = *static_cast<Blocks*>(context);
    const double number = NumberOfBlock(data);
    if (number != self.last + 1) self.inOrder = false;
    self.last = number;
    if (QualityOf(data).value_or(0) & QRBQualityServerWriteBufferOverflowed) self.lost = true;
  }

  std::atomic<double> last = 0;
  std::atomic<bool> inOrder = true;
  std::atomic<bool> lost = false;
};

// Is told the number of the last block, and says whether it got it.
const ChildRole kBlockSubscriber("BlockSubscriber", [](const Arguments& arguments) -> int {
  Blocks blocks;
  Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateSubscriber(arguments.at(0).c_str(), Blocks::onData, nullptr, &blocks, kPatience,
                               nullptr, out);
  });
  Say("ready");
  const double last = std::stod(Listen().value_or("0"));
  // A timeout puts this line ahead of the result, and the parent, which compares the first line it
  // reads, fails on it.
  if (!WaitUntil([&] { return blocks.last == last; })) Say("the newest did not come");
  Say(blocks.lost ? "lost the oldest, got the newest" : "lost none");
  QRBFinish();
  subscriber.release();
  return 0;
});

TEST_F(Processes, AStalledSubscriberLosesItsOldestValuesAndSlowsNobody) {
  ChildProcess stalled(kBlockSubscriber, Arguments{kLevel});
  ASSERT_EQ(stalled.readLine(), "ready");
  Blocks blocks;
  const Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateSubscriber(kLevel, Blocks::onData, nullptr, &blocks, kPatience, nullptr, out);
  });

  // Far more than the engine keeps for one subscriber.
  constexpr int kBlocks = 1000;
  // Frozen after its "ready", so the subscription stands while its process takes nothing. The
  // blocks then written hold 1000 times 64 KiB, or 62.5 MiB, of samples.
  stalled.freeze();
  const Connection writer = Writer(kLevel);
  for (int number = 1; number <= kBlocks; ++number)
    Must(QRBWrite(writer.get(), Block(number).get(), kPatience));
  // Checked before the thaw, since it has to show that the running subscriber gets the newest
  // block while the other one is still stalled.
  EXPECT_TRUE(WaitUntil([&] { return blocks.last == kBlocks; }));
  EXPECT_TRUE(blocks.inOrder);
  EXPECT_FALSE(blocks.lost);

  stalled.thaw();
  stalled.writeLine(std::to_string(kBlocks));
  EXPECT_EQ(stalled.readLine(), "lost the oldest, got the newest");
  EXPECT_EQ(stalled.wait(), 0);
}

}  // namespace
}  // namespace kq::test
