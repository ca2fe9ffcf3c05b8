#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

// Locks for sections of a few hundred nanoseconds that are taken at a high rate. Sleeping and being
// woken costs a hundred times more than waiting out such a section, so a thread that finds one held
// tries again for a while first. Then it sleeps in the kernel: a holder that has lost its
// processor, maybe to the waiter itself, as to a thread of a higher priority, must get it back to
// let go.
namespace kq::vel::osdep {

// One step of a wait that spins: lets the processor know, so that it spares power and the other
// thread of its core.
inline void SpinPause() noexcept {
#if defined(__x86_64__) || defined(_M_X64)
  _mm_pause();
#endif
}

// A mutex that several threads take millions of times a second. It tries again for some
// microseconds before it sleeps.
class BriefMutex {
 public:
  void lock() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      if (mutex_.try_lock()) return;
      SpinPause();
    }
    mutex_.lock();
  }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  static constexpr int kAttempts = 200;

  std::mutex mutex_;
};

// For a section that never waits, never calls out and takes no other lock. Taking and letting go of
// it is one atomic step each while nobody sleeps on it. A thread that finds it held spins for a
// microsecond or two, and then sleeps on its word until it is let go. It is not recursive.
class BriefLock {
 public:
  void lock() noexcept {
    uint32_t seen = kFree;
    if (!word_.compare_exchange_strong(seen, kHeld, std::memory_order_acquire,
                                       std::memory_order_relaxed))
      waitForTurn();
  }
  void unlock() noexcept {
    if (word_.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) wakeSleeper();
  }

 private:
  enum : uint32_t { kFree, kHeld, kHeldWithSleepers };

  // Some 100 pauses: between 1 and 4 microseconds, as processors' pauses differ.
  static constexpr int kSpins = 100;

  void waitForTurn() noexcept;
  void wakeSleeper() noexcept;

  std::atomic<uint32_t> word_ = kFree;
};

}  // namespace kq::vel::osdep
