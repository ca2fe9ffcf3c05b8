#include "network/wire/TaskPacing.h"

#include <chrono>

#include <gtest/gtest.h>

namespace kq::wire {
namespace {

using namespace std::chrono_literals;

// Time that moves only when the loop below polls or sleeps.
struct FakeClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<FakeClock>;

  static time_point now() { return current; }

  inline static time_point current;
};

using Pacing = BasicTaskPacing<FakeClock>;

// Tasks that come `gap` apart, whatever the loop does, as a steady stream does. A poll takes
// kPollTime; a sleep ends kWakeLatency after the task that ends it comes.
class PacedTasks {
 public:
  static constexpr std::chrono::nanoseconds kPollTime = 250ns;
  static constexpr std::chrono::nanoseconds kWakeLatency = 2us;

  // Each task runs for `work`, which counts in its gap.
  explicit PacedTasks(std::chrono::nanoseconds gap, std::chrono::nanoseconds work = {})
      : gap_(gap), work_(work), next_(FakeClock::current) {}

  void setGap(std::chrono::nanoseconds gap) { gap_ = gap; }

  int poll_one() {
    FakeClock::current += kPollTime;
    if (FakeClock::current < next_) {
      hasPolledInGap_ = true;
      polledTime_ += kPollTime;
      return 0;
    }
    return take();
  }

  int run_one() {
    if (FakeClock::current < next_) {
      ++sleeps_;
      FakeClock::current = next_ + kWakeLatency;
    }
    return take();
  }

  // Runs the loop until `count` more tasks have run.
  void serve(Pacing& pacing, int count) {
    for (const int end = tasks_ + count; tasks_ < end;) pacing.runOne(*this);
  }

  int tasks() const { return tasks_; }
  int sleeps() const { return sleeps_; }
  // Of the gaps so far, those in which the loop polled at least once without finding a task.
  int gapsPolled() const { return gapsPolled_; }
  std::chrono::nanoseconds polledTime() const { return polledTime_; }

 private:
  int take() {
    FakeClock::current += work_;
    ++tasks_;
    gapsPolled_ += hasPolledInGap_;
    hasPolledInGap_ = false;
    next_ += gap_;
    return 1;
  }

  std::chrono::nanoseconds gap_;
  std::chrono::nanoseconds work_;
  FakeClock::time_point next_;
  int tasks_ = 0;
  int sleeps_ = 0;
  int gapsPolled_ = 0;
  bool hasPolledInGap_ = false;
  std::chrono::nanoseconds polledTime_{};
};

class TaskPacingTest : public testing::Test {
 protected:
  // The clock's epoch begins a trial, as a loop may start in one.
  void SetUp() override { FakeClock::current = FakeClock::time_point(); }
};

// Gaps well under what a sleep costs are polled through; longer ones are slept through, so that a
// steady moderate stream costs a loop almost nothing between its tasks.
TEST_F(TaskPacingTest, PollsThroughShortGapsAndSleepsThroughLongOnes) {
  constexpr int kTasks = 4000;
  struct Case {
    std::chrono::nanoseconds gap;
    bool polls;
  } const cases[] = {
      {500ns, true},                               // a stream flat out
      {1us, true},    {5us, true},  {10us, true},  // a ping-pong between two polling loops
      {20us, false},                               // 50,000 a second
      {40us, false},                               // 25,000 a second
      {100us, false}, {1ms, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gap.count() << " ns apart");
    SetUp();
    PacedTasks tasks(c.gap);
    Pacing pacing;
    tasks.serve(pacing, kTasks);
    if (c.polls) {
      EXPECT_LE(tasks.sleeps(), 2);
    } else {
      // It still polls now and then, to see whether tasks have come closer: less often the longer
      // they haven't, so the first tasks are left out.
      const int slept = tasks.sleeps();
      const std::chrono::nanoseconds polled = tasks.polledTime();
      const FakeClock::time_point start = FakeClock::now();
      tasks.serve(pacing, kTasks);
      EXPECT_GE(tasks.sleeps() - slept, kTasks * 95 / 100);
      EXPECT_LT(tasks.polledTime() - polled, (FakeClock::now() - start) / 50);
    }
  }
}

// What a loop does in its tasks is no time spent polling: a loop whose tasks take long, as one that
// sends a value to many, polls through the short gaps among them as one whose tasks take no time,
// and sleeps only through the long ones.
TEST_F(TaskPacingTest, ChargesOnlyTheWaitForATaskAndNotItsRun) {
  constexpr int kRounds = 1000;
  for (const std::chrono::nanoseconds work : {0us, 10us, 30us}) {
    SCOPED_TRACE(testing::Message() << work.count() << " ns of work a task");
    SetUp();
    PacedTasks tasks(work + 3us, work);
    Pacing pacing;
    for (int round = 0; round < kRounds; ++round) {
      tasks.setGap(work + 3us);
      tasks.serve(pacing, 3);
      tasks.setGap(work + 100us);
      tasks.serve(pacing, 1);
    }
    EXPECT_LE(tasks.sleeps(), kRounds + 2);
  }
}

// Polls that find nothing use the credit up, so that a loop that served a fast stream stops
// polling within a few gaps once the stream slows.
TEST_F(TaskPacingTest, EmptyPollsShrinkTheBudgetUntilTheLoopSleepsAtOnce) {
  for (const std::chrono::nanoseconds slowGap : {40us, 100us}) {
    SCOPED_TRACE(testing::Message() << slowGap.count() << " ns apart");
    SetUp();
    PacedTasks tasks(1us);
    Pacing pacing;
    tasks.serve(pacing, 1000);
    ASSERT_LE(tasks.sleeps(), 2);

    tasks.setGap(slowGap);
    tasks.serve(pacing, 1);  // the last short gap
    const int polledBefore = tasks.gapsPolled();
    const int sleptBefore = tasks.sleeps();
    const std::chrono::nanoseconds polledTimeBefore = tasks.polledTime();
    tasks.serve(pacing, 12);
    // The credit saved up lasts kMostCredit / kWakeCost gaps at most. The gap after the first empty
    // window is polled through while the credit lasts, as a partner that waited for this loop to
    // wake may have gone to sleep meanwhile; all other gaps are slept through.
    const int polls = tasks.gapsPolled() - polledBefore;
    EXPECT_LE(polls, Pacing::kMostCredit / Pacing::kWakeCost);
    EXPECT_GE(tasks.sleeps() - sleptBefore, 11);
    // All that polling was paid for by the credit, and by a sleep's worth of each window.
    EXPECT_LE(tasks.polledTime() - polledTimeBefore,
              Pacing::kMostCredit + polls * (Pacing::kWakeCost + PacedTasks::kPollTime));

    const int polledAfter = tasks.gapsPolled();
    tasks.serve(pacing, 12);
    EXPECT_EQ(tasks.gapsPolled(), polledAfter);
  }
}

// A loop that sleeps through long gaps polls again once its tasks come close together, within the
// longest trial period, even if those gaps are only short while it polls.
TEST_F(TaskPacingTest, TakesUpPollingAgainWhenTasksComeCloser) {
  PacedTasks tasks(40us);
  Pacing pacing;
  tasks.serve(pacing, 20000);  // 800 ms, in which the trials grow rare

  tasks.setGap(5us);
  const FakeClock::time_point closer = FakeClock::now();
  for (int slept = -1; slept != tasks.sleeps();) {
    slept = tasks.sleeps();
    tasks.serve(pacing, 100);
    ASSERT_LE(FakeClock::now() - closer, Pacing::kRarestTrial + 2 * Pacing::kTrialLength);
  }
  const int slept = tasks.sleeps();
  tasks.serve(pacing, 4000);
  EXPECT_EQ(tasks.sleeps(), slept);
}

// A loop that finds its tasks ready each time it asks, as in a burst, polls again at once, without
// waiting for a trial: the gaps that follow a burst are polled through.
TEST_F(TaskPacingTest, PollsAgainAtOnceWhenTasksComeReady) {
  PacedTasks tasks(40us);
  Pacing pacing;
  tasks.serve(pacing, 20000);  // the trials grow rare

  tasks.setGap(0us);
  tasks.serve(pacing, Pacing::kDenseRun);
  tasks.setGap(5us);
  const int slept = tasks.sleeps();
  tasks.serve(pacing, 4000);
  EXPECT_EQ(tasks.sleeps(), slept);
}

// Two loops that answer each other, as the engine's and a subscriber's do in a ping-pong: each task
// of one sends the other its next, which comes kHop later. A sleeping loop wakes `wakeLatency`
// after its task comes, which on a busy machine of virtual processors is longer than kWakeCost.
// Each loop has a time of its own, which its tasks alone bind to the other's.
class PingPong {
 public:
  static constexpr std::chrono::nanoseconds kHop = 2us;

  // The first end's first task is there at the start.
  explicit PingPong(std::chrono::nanoseconds wakeLatency)
      : first_(wakeLatency), second_(wakeLatency) {
    first_.ready = first_.time;
  }

  // Serves `count` tasks at each end.
  void exchange(int count) {
    for (int i = 0; i < count; ++i) {
      serve(first_, second_);
      serve(second_, first_);
    }
  }

  int sleeps() const { return first_.sleeps + second_.sleeps; }

  // Whether a round of exchanges goes without a sleep before `patience` has passed.
  bool comeToPoll(std::chrono::nanoseconds patience) {
    const FakeClock::time_point start = FakeClock::now();
    for (int slept = -1; slept != sleeps();) {
      slept = sleeps();
      exchange(100);
      if (FakeClock::now() - start > patience) return false;
    }
    return true;
  }

  // Keeps the first end from its next task for `time`, as when it loses its processor.
  void stall(std::chrono::nanoseconds time) { first_.time += time; }

 private:
  struct End {
    explicit End(std::chrono::nanoseconds wakeLatency) : wakeLatency(wakeLatency) {}

    int poll_one() {
      FakeClock::current += PacedTasks::kPollTime;
      return take();
    }
    int run_one() {
      if (FakeClock::current < ready) {
        ++sleeps;
        FakeClock::current = ready + wakeLatency;
      }
      return take();
    }
    int take() {
      took = FakeClock::current >= ready;
      return took ? 1 : 0;
    }

    std::chrono::nanoseconds wakeLatency;
    Pacing pacing;
    FakeClock::time_point time = FakeClock::current;
    FakeClock::time_point ready = FakeClock::time_point::max();
    bool took = false;
    int sleeps = 0;
  };

  static void serve(End& end, End& other) {
    FakeClock::current = end.time;
    for (end.took = false; !end.took;) end.pacing.runOne(end);
    end.time = FakeClock::current;
    end.ready = FakeClock::time_point::max();
    other.ready = end.time + kHop;
  }

  End first_;
  End second_;
};

// Two such loops that both sleep, each woken by the other, poll again once a trial has met, even
// though each gives up a gap before the other wakes outside trials, and however long the machine
// takes to wake them.
TEST_F(TaskPacingTest, LoopsThatAnswerEachOtherPollAgainAfterATrial) {
  for (const std::chrono::nanoseconds wakeLatency : {30us, 70us, 120us}) {
    SCOPED_TRACE(testing::Message() << wakeLatency.count() << " ns to wake");
    SetUp();
    // Past the trial that the clock's epoch begins.
    FakeClock::current += Pacing::kFirstTrialPeriod / 2;
    PingPong pingPong(wakeLatency);
    ASSERT_TRUE(pingPong.comeToPoll(Pacing::kRarestTrial)) << "they still sleep";
    const int slept = pingPong.sleeps();
    EXPECT_GT(slept, 0) << "they never slept";
    pingPong.exchange(4000);
    EXPECT_EQ(pingPong.sleeps(), slept);
  }
}

// Once they poll, a stall of one, as when its processor is taken for a while, costs each of them
// one sleep at most, where a wake-up takes no longer than the credit lasts: the one that went to
// sleep while it waited finds the other polling again.
TEST_F(TaskPacingTest, LoopsThatAnswerEachOtherPollOnAfterAStall) {
  for (const std::chrono::nanoseconds wakeLatency : {30us, 40us}) {
    SetUp();
    // Past the trial that the clock's epoch begins.
    FakeClock::current += Pacing::kFirstTrialPeriod / 2;
    PingPong pingPong(wakeLatency);
    ASSERT_TRUE(pingPong.comeToPoll(Pacing::kRarestTrial)) << "they still sleep";
    for (const std::chrono::nanoseconds stall : {20us, 40us, 60us}) {
      SCOPED_TRACE(testing::Message()
                   << wakeLatency.count() << " ns to wake, " << stall.count() << " ns of stall");
      const int slept = pingPong.sleeps();
      pingPong.stall(stall);
      pingPong.exchange(4000);
      EXPECT_GE(pingPong.sleeps() - slept, 1);
      EXPECT_LE(pingPong.sleeps() - slept, 2);
    }
  }
}

}  // namespace
}  // namespace kq::wire
