#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kq::engine {

// Threads of their own for the work that can take long for one peer, such as checking a large
// value, so that the loop goes on serving all others meanwhile. Each peer's jobs go in a `Line`
// of its own, and the lines take turns: a job waits behind at most one of each other line's, so a
// crowd of peers with slow jobs holds a peer up by one job each at most, and several threads share
// that wait out.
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

    // On any thread. A job reports back through the loop's mailbox, and must not throw: a peer
    // waits for its word.
    void run(Job job);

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
  void add(const std::shared_ptr<Lane>& lane, Job job);
  void drop(Lane& lane);
  void work();

  std::mutex mutex_;  // Guards the two below, and each lane.
  // The lines that have a job waiting and none running, in the order in which they came to: a line
  // whose job has run joins again at the back. A line that has gone may still be in it, empty.
  std::deque<std::shared_ptr<Lane>> turns_;
  bool stopping_ = false;
  std::condition_variable turnAdded_;
  std::vector<std::thread> threads_;  // Only the constructor and stop touch it.
};

}  // namespace kq::engine
