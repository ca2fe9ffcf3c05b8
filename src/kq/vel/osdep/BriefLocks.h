#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

// Locks for sections of a few hundred nanoseconds that are taken at a high rate. Sleeping and being
// woken costs a hundred times more than waiting out such a section, so a thread that finds one held
// tries again for a while first.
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

// For a section that never waits, never calls out and takes no other lock, and is seldom wanted
// by two threads at once. Taking and letting go of it is one atomic step, not two, as no sleeper
// is to be woken: a thread that finds it held spins, and then yields until it is let go. It is
// not recursive.
class SpinLock {
 public:
  void lock() noexcept {
    while (locked_.exchange(true, std::memory_order_acquire)) {
      for (int attempt = 0; locked_.load(std::memory_order_relaxed); ++attempt) {
        if (attempt < kSpins) {
          SpinPause();
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
  void unlock() noexcept { locked_.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpins = 100;

  std::atomic<bool> locked_ = false;
};

}  // namespace kq::vel::osdep
