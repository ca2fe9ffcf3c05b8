#include "kq/vel/osdep/BriefLocks.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Wait.h"

namespace kq::vel::osdep {
namespace {

// The threads find the lock held for longer than they spin, so they go to sleep on it together, and
// each must be woken in turn; then they take it from one another.
TEST(BriefLock, LetsOneThreadInAtATimeAndWakesEverySleeper) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 20'000;
  BriefLock lock;
  uint64_t count = 0;  // Guarded by lock.
  std::atomic<int> arrived = 0;
  {
    std::vector<std::jthread> threads;
    std::unique_lock held(lock);
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&] {
        ++arrived;
        for (int round = 0; round < kRounds; ++round) {
          const std::lock_guard guard(lock);
          ++count;
        }
      });
    }
    ASSERT_TRUE(test::WaitUntil([&] { return arrived == kThreads; }));
    held.unlock();
  }
  EXPECT_EQ(count, uint64_t{kThreads} * kRounds);
}

}  // namespace
}  // namespace kq::vel::osdep
