#pragma once

#include <chrono>
#include <future>
#include <thread>

namespace kq::test {

// How long a test waits for what must happen, however loaded the machine is.
constexpr std::chrono::seconds kDeadline{60};

// Whether `condition` came true before the deadline.
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition condition, std::chrono::milliseconds deadline = kDeadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Holds the threads that wait on it until it is opened. In place of std::latch, whose wait in the
// Windows toolchain's library can miss the count that ends it, and sleep for good.
class Gate {
 public:
  void open() { opened_.set_value(); }
  void wait() const { gate_.wait(); }

 private:
  std::promise<void> opened_;
  std::shared_future<void> gate_ = opened_.get_future().share();
};

}  // namespace kq::test
