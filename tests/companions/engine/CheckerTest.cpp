#include "engine/server/Checker.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Wait.h"

namespace kq::engine {
namespace {

using test::kDeadline;

// What the jobs have done, in order, for the test to wait on.
class Record {
 public:
  void add(std::string event) {
    {
      const std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    changed_.notify_all();
  }

  bool has(const std::string& event) {
    const std::lock_guard lock(mutex_);
    return std::ranges::find(events_, event) != events_.end();
  }

  // Waits, up to the deadline, until there are `count`.
  std::vector<std::string> first(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kDeadline, [&] { return events_.size() >= count; });
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
  std::condition_variable changed_;
};

// Holds the jobs that pass it until it opens.
class Gate {
 public:
  void pass() {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(opened_.wait_for(lock, kDeadline, [&] { return isOpen_; })) << "never opened";
  }
  void open() {
    {
      const std::lock_guard lock(mutex_);
      isOpen_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  bool isOpen_ = false;
  std::condition_variable opened_;
};

// A line with much queued can't keep the others waiting: each line's next job comes after at most
// one of each other line's, and a line whose job has run waits for the others' turns.
TEST(Checker, LinesTakeTurnsWhateverEachHasQueued) {
  // Before the checker, which may still run a job if the test fails.
  Record record;
  Gate gate;
  Checker checker(1);
  Checker::Line a(checker), b(checker), c(checker);
  a.run([&] {
    record.add("a1");
    gate.pass();
  });
  ASSERT_EQ(record.first(1), std::vector<std::string>{"a1"});
  const auto job = [&](const char* name) { return [&record, name] { record.add(name); }; };
  for (const char* name : {"a2", "a3", "a4"}) a.run(job(name));
  for (const char* name : {"b1", "b2"}) b.run(job(name));
  c.run(job("c1"));
  gate.open();
  EXPECT_EQ(record.first(7), (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "a3", "a4"}));
}

TEST(Checker, RunsJobsOfSeveralLinesAtOnce) {
  constexpr size_t kThreads = 3;
  std::mutex mutex;
  size_t arrived = 0;  // Guarded by mutex.
  std::condition_variable arrival;
  Record record;
  Checker checker(kThreads);
  std::vector<std::unique_ptr<Checker::Line>> lines;
  for (size_t i = 0; i < kThreads; ++i) {
    lines.push_back(std::make_unique<Checker::Line>(checker));
    lines.back()->run([&] {
      std::unique_lock lock(mutex);
      ++arrived;
      arrival.notify_all();
      const bool met = arrival.wait_for(lock, kDeadline, [&] { return arrived == kThreads; });
      record.add(met ? "met" : "alone");
    });
  }
  EXPECT_EQ(record.first(kThreads), std::vector<std::string>(kThreads, "met"));
}

// The order of a peer's answers depends on it.
TEST(Checker, RunsTheJobsOfOneLineOneAtATimeInOrder) {
  Record record;
  Gate gate;
  Checker checker(2);
  Checker::Line a(checker), b(checker);
  a.run([&] {
    record.add("a1 began");
    gate.pass();
    record.add("a1 ended");
  });
  ASSERT_EQ(record.first(1), std::vector<std::string>{"a1 began"});
  a.run([&] { record.add("a2"); });
  // The other thread is free, and takes b's job rather than a's.
  b.run([&] { record.add(record.has("a2") ? "b1 after a2" : "b1"); });
  ASSERT_EQ(record.first(2), (std::vector<std::string>{"a1 began", "b1"}));
  gate.open();
  EXPECT_EQ(record.first(4), (std::vector<std::string>{"a1 began", "b1", "a1 ended", "a2"}));
}

// What a job holds goes back on the thread that lets the line go, or once the checker has
// stopped; a running job ends as it would.
TEST(Checker, DropsTheJobsThatWaitWhenTheirLineGoes) {
  Record record;
  Gate gate;
  Checker checker(1);
  auto line = std::make_unique<Checker::Line>(checker);
  line->run([&] {
    record.add("began");
    gate.pass();
    record.add("ended");
  });
  ASSERT_EQ(record.first(1), std::vector<std::string>{"began"});
  auto held = std::make_shared<int>();
  const std::weak_ptr<int> waiting = held;
  line->run([&, held = std::move(held)] { record.add("waiting one ran"); });
  line.reset();
  EXPECT_TRUE(waiting.expired());
  gate.open();
  EXPECT_EQ(record.first(2), (std::vector<std::string>{"began", "ended"}));

  checker.stop();
  Checker::Line late(checker);
  held = std::make_shared<int>();
  const std::weak_ptr<int> afterStop = held;
  late.run([&, held = std::move(held)] { record.add("late one ran"); });
  EXPECT_FALSE(afterStop.expired());
}

TEST(Checker, UsesTheCoresBesideTheLoopsUpToFour) {
  const std::pair<unsigned, unsigned> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2},
                                                 {5, 4}, {6, 4}, {64, 4}};
  for (const auto& [cores, threads] : cases)
    EXPECT_EQ(Checker::ThreadsFor(cores), threads) << cores;
}

}  // namespace
}  // namespace kq::engine
