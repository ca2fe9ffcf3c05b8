#pragma once

#include <cstddef>

namespace kq::platform {

// A critical section: a lock between the threads of one process, which its owner may take again.
// Neither making one nor taking a free one allocates or enters the kernel.
class RecursiveLock {
 public:
  RecursiveLock() noexcept;
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;
  ~RecursiveLock();

  void lock() noexcept;
  bool tryLock() noexcept;
  void unlock() noexcept;
  bool isOwnedByCurrentThread() const noexcept;

 private:
  struct State;

  inline State& state() const noexcept;

  alignas(void*) mutable std::byte storage_[64];
};

}  // namespace kq::platform
