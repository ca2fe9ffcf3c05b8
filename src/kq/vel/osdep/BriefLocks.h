#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/WordWait.h"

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

// For a section that never waits, never calls out and takes no other lock. Taking it is one atomic
// step while it is free. A thread that finds it held spins for a microsecond or two, and then
// sleeps on its word until it is let go. It is not recursive.
//
// Letting go is a plain store where the system can have every thread of the process pass a memory
// barrier at a sleeper's asking (platform::ProcessBarrier): a sleeper counts itself among the
// sleepers and has that barrier passed before it sleeps, so a holder that lets go meanwhile either
// sees the count or has its store seen. Elsewhere letting go is one exchange, which finds the mark
// that sleepers leave on the word. As letting go reads the lock after the store, when another
// thread may hold it again, a lock must outlive every use of it, not only its last holder's.
class BriefLock {
 public:
  void lock() noexcept {
    uint32_t seen = kFree;
    if (!word_.compare_exchange_strong(seen, kHeld, std::memory_order_acquire,
                                       std::memory_order_relaxed))
      waitForTurn();
  }
  void unlock() noexcept {
    if (LetsGoWithAStore()) {
      word_.store(kFree, std::memory_order_release);
      // Only the compiler is kept from loading first; the sleepers' barrier does the rest.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (sleepers_.load(std::memory_order_relaxed) != 0) wakeSleeper();
    } else if (word_.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) {
      wakeSleeper();
    }
  }

 private:
  enum : uint32_t { kFree, kHeld, kHeldWithSleepers };

  // Some 100 pauses: between 1 and 4 microseconds, as processors' pauses differ.
  static constexpr int kSpins = 100;

  // The same for all locks of the module, from their first use on.
  static bool LetsGoWithAStore() noexcept {
    static const bool hasBarrier = platform::HasProcessBarrier();
    return hasBarrier;
  }

  void waitForTurn() noexcept;
  void wakeSleeper() noexcept;

  std::atomic<uint32_t> word_ = kFree;
  std::atomic<uint32_t> sleepers_ = 0;  // Those that have gone past spinning, until they get in.
};

}  // namespace kq::vel::osdep
