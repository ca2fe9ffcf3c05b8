#include "kq/vel/osdep/BriefLocks.h"

#include "platform/WordWait.h"

namespace kq::vel::osdep {

// Once somebody sleeps, the holder has been held up already, so spinning on is likely in vain. A
// thread that takes the lock after sleeping can't tell whether others still sleep, so it marks the
// lock as theirs too, and wakes one as it lets go.
void BriefLock::waitForTurn() noexcept {
  for (int spin = 0; spin < kSpins; ++spin) {
    SpinPause();
    uint32_t seen = word_.load(std::memory_order_relaxed);
    if (seen == kHeldWithSleepers) break;
    if (seen == kFree && word_.compare_exchange_weak(seen, kHeld, std::memory_order_acquire,
                                                     std::memory_order_relaxed))
      return;
  }
  sleepers_.fetch_add(1, std::memory_order_relaxed);
  // Counted before the barrier, so that a holder that lets go after it sees the count.
  while (word_.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree) {
    if (LetsGoWithAStore()) platform::ProcessBarrier();
    platform::WaitOnWord(word_, kHeldWithSleepers);
  }
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

void BriefLock::wakeSleeper() noexcept { platform::WakeOnWord(word_); }

}  // namespace kq::vel::osdep
