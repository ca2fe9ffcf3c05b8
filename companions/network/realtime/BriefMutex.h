#pragma once

#include <mutex>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace kq::net {

// A mutex for sections of a few hundred nanoseconds that several threads take at a high rate. A
// thread that finds it held tries again for a while before it sleeps, since sleeping and being
// woken cost a hundred times more than such a wait.
class BriefMutex {
 public:
  void lock() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      if (mutex_.try_lock()) return;
      Pause();
    }
    mutex_.lock();
  }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  // Some microseconds in all.
  static constexpr int kAttempts = 200;

  static void Pause() {
#if defined(__x86_64__) || defined(_M_X64)
    _mm_pause();
#endif
  }

  std::mutex mutex_;
};

}  // namespace kq::net
