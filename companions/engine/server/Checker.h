#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kq::engine {

// Threads of their own for the work that can take long for one peer, such as checking a large
// value, so that the loop goes on serving all others meanwhile. Each peer's jobs go in a `Line` of
// its own, and the lines share the threads by the cost of their jobs: the job that runs next is the
// one whose line will have had least once it has run. So a job of a line that has had no more than
// the others waits behind at most one job of each other line, and behind more only while those
// cost less than it does: a crowd of peers with slow jobs holds up a quick one by little more than
// the jobs that run.
class Checker {
  struct Lane;

 public:
  using Job = std::function<void()>;

  // One peer's jobs, which run one at a time, in the order given. It must go before its checker.
  class Line {
   public:
    explicit Line(Checker& checker);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    // Drops the jobs that wait, on this thread; one that runs ends as it would.
    ~Line();

    // On any thread. `cost` is what the job takes, in a unit that all lines share, such as the
    // bytes that it checks. A job reports back through the loop's mailbox, and must not throw: a
    // peer waits for its word.
    void run(size_t cost, Job job);

   private:
    Checker& checker_;
    const std::shared_ptr<Lane> lane_;
  };

  // One less than the cores, so that the loop keeps one of its own, and at most four, so that a
  // crowd of writers of large values takes no more of the machine than that from the programs
  // beside the engine. At least one.
  static unsigned ThreadsFor(unsigned cores);

  explicit Checker(unsigned threads = ThreadsFor(std::thread::hardware_concurrency()));
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;
  // As stop.
  ~Checker();

  // Lets every running job finish and runs no more. Those that wait are dropped only when their
  // line or the checker goes, so that what they hold is given back once no other thread uses it.
  void stop();

 private:
  // A line's claim on the threads, for the job at its front. Costs are counted on one clock: a line
  // that has been idle starts from the clock, so that it has no credit for the time when it wanted
  // nothing, and one that is busy from the end of its last turn.
  struct Turn {
    uint64_t start;
    uint64_t due;    // Its start and its cost.
    uint64_t order;  // Of claims, between those due at once.
    std::shared_ptr<Lane> lane;
  };

  void add(const std::shared_ptr<Lane>& lane, Job job, size_t cost);
  void drop(Lane& lane);
  void work();
  // With mutex_ held.
  void claimTurn(const std::shared_ptr<Lane>& lane);
  std::shared_ptr<Lane> nextTurn();

  std::mutex mutex_;  // Guards those below, and each lane.
  // Those of the lines that have a job waiting and none running. A line that has gone may still
  // have one, with nothing left to run.
  std::vector<Turn> turns_;
  uint64_t clock_ = 0;  // The latest start of a turn that was taken.
  uint64_t claims_ = 0;
  bool stopping_ = false;
  std::condition_variable turnAdded_;
  std::vector<std::thread> threads_;  // Only the constructor and stop touch it.
};

}  // namespace kq::engine
