/*
 * Checks a lock that its owning thread may take repeatedly, and the guards that hold it.
 */
#include "kq/vel/osdep/CriticalSection.h"

#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kq::vel::osdep {
namespace {

// Probes from a new thread, as tryLock would succeed for the owner itself; the async policy rules
// out a deferred run on the caller. What was taken is unlocked again.
bool IsFreeForOthers(CriticalSection& section) {
  return std::async(std::launch::async,
                    [&] {
                      EXPECT_FALSE(section.isOwnedByCurrentThread());
                      const bool taken = section.tryLock();
                      if (taken) section.unlock();
                      return taken;
                    })
      .get();
}

TEST(CriticalSection, StaysWithItsOwnerUntilUnlockedAsOftenAsLocked) {
  CriticalSection section;
  EXPECT_FALSE(section.isOwnedByCurrentThread());
  {
    const CriticalSectionGuard guard(section);
    section.lock();
    // This is the third hold; after two unlocks the guard's own remains.
    ASSERT_TRUE(section.tryLock());
    section.unlock();
    section.unlock();
    EXPECT_TRUE(section.isOwnedByCurrentThread());
    EXPECT_FALSE(IsFreeForOthers(section));
  }
  EXPECT_FALSE(section.isOwnedByCurrentThread());
  EXPECT_TRUE(IsFreeForOthers(section));
}

TEST(CriticalSection, ExcludesOtherThreads) {
  CriticalSection section;
  int count = 0;
  std::vector<std::jthread> threads(4);
  for (std::jthread& thread : threads) {
    thread = std::jthread([&] {
      for (int round = 0; round < 20000; ++round) {
        const CriticalSectionGuard outer(section);
        const int seen = count;
        // The inner guard is destroyed first and must leave the section locked for the outer one.
        const CriticalSectionGuard inner(section);
        count = seen + 1;
      }
    });
  }
  // Destroying a jthread joins it, so the count is final before it is read.
  threads.clear();
  EXPECT_EQ(count, 80000);
}

TEST(ReleasableGuard, UnlocksWhateverItHoldsExactlyOnce) {
  CriticalSection first, second;
  {
    ReleasableGuard guard(&first);
    guard.reset(&second);
    EXPECT_TRUE(IsFreeForOthers(first));
    EXPECT_FALSE(IsFreeForOthers(second));

    ReleasableGuard early(&second);
    // This thread now holds second twice. If the repeated release unlocked again, the hold of
    // guard would be lost as well.
    early.release();
    early.release();
    early.reset(nullptr);
    // The hold passes to heir, and the emptied guard must not unlock again at the end of the
    // block.
    const ReleasableGuard heir(std::move(guard));
    EXPECT_FALSE(IsFreeForOthers(second));
  }
  EXPECT_TRUE(IsFreeForOthers(second));
}

}  // namespace
}  // namespace kq::vel::osdep
