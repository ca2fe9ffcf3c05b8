#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

namespace kq::bench {

// A count that one thread raises as things arrive and one other waits on, asleep. Raising it takes
// no lock and wakes nobody until the count that is waited for has come, so that counting costs
// the side that is measured no more than the side it is held against.
class Arrivals {
 public:
  void add(uint64_t count) {
    if (count_.fetch_add(count) + count < awaited_.load()) return;
    const std::lock_guard lock(mutex_);
    arrived_.notify_one();
  }

  // Whether the count reached `count` before the deadline.
  [[nodiscard]] bool waitFor(
      uint64_t count, std::chrono::steady_clock::duration deadline = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    awaited_ = count;
    const bool arrived = arrived_.wait_for(lock, deadline, [&] { return count_.load() >= count; });
    awaited_ = kNobodyWaits;
    return arrived;
  }

  uint64_t count() const { return count_.load(); }

 private:
  static constexpr uint64_t kNobodyWaits = std::numeric_limits<uint64_t>::max();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::atomic<uint64_t> count_{0};
  std::atomic<uint64_t> awaited_{kNobodyWaits};
};

}  // namespace kq::bench
