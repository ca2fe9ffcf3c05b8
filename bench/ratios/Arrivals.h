#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kq::bench {

// A count that one thread raises as things arrive and another waits on, asleep. Each figure is
// taken on both sides of a comparison with the same wait, so that its cost falls on both alike.
class Arrivals {
 public:
  void add(uint64_t count) {
    {
      const std::lock_guard lock(mutex_);
      count_ += count;
    }
    arrived_.notify_one();
  }

  // Whether the count reached `count` before the deadline.
  [[nodiscard]] bool waitFor(
      uint64_t count, std::chrono::steady_clock::duration deadline = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, deadline, [&] { return count_ >= count; });
  }

  uint64_t count() {
    const std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  uint64_t count_ = 0;  // by mutex_
};

}  // namespace kq::bench
