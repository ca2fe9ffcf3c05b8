#pragma once

#include <chrono>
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

}  // namespace kq::test
