#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kq::engine {

// A thread of its own for the work that can take long for one peer, such as checking a large
// value, so that the loop goes on serving all others meanwhile. Jobs run one at a time, in order.
class Checker {
 public:
  using Job = std::function<void()>;

  Checker();
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;
  // As stop.
  ~Checker();

  // Lets the running job finish and runs no more. Those that wait are dropped only when the
  // checker goes, so that what they hold is given back once no other thread uses it.
  void stop();

  // On any thread. A job reports back through the loop's mailbox, and must not throw: a peer waits
  // for its word.
  void run(Job job);

 private:
  void work();

  std::mutex mutex_;  // Guards the two below.
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::condition_variable jobAdded_;
  std::thread thread_;
};

}  // namespace kq::engine
