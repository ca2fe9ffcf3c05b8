#pragma once

#include <chrono>

// How the event loops of both ends wait for their next task.
namespace kq::wire {

// Waking a sleeping thread costs more than all that a value's way through either end does. So while
// tasks come close together, a loop looks for the next one for a while before it sleeps; while they
// come far apart, as when idle, it sleeps at once and costs nothing.
class TaskPacing {
 public:
  using Clock = std::chrono::steady_clock;

  // Longer than a round trip on one machine, and than the time in which a burst is gathered.
  static constexpr std::chrono::microseconds kSpinTime{50};

  // Runs one task of `context` (an asio::io_context) if one comes, or returns without one. Its
  // exceptions pass through.
  template <class Context>
  void runOne(Context& context) {
    if (context.poll_one() != 0) return taskRan();
    const Clock::time_point now = Clock::now();
    if (now - lastTask_ < kSpinTime && lastTask_ - taskBefore_ < kSpinTime) return;
    if (context.run_one() != 0) taskRan();
  }

 private:
  void taskRan() {
    taskBefore_ = lastTask_;
    lastTask_ = Clock::now();
  }

  Clock::time_point lastTask_;
  Clock::time_point taskBefore_;
};

}  // namespace kq::wire
