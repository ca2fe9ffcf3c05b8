#include "kq/vel/osdep/Event.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Wait.h"

namespace kq::vel::osdep {
namespace {

TEST(Event, AnAutomaticOneIsUsedUpByAWaitAndAManualOneIsNot) {
  for (const bool manual : {false, true}) {
    EXPECT_FALSE(Event(manual, false).tryWait());
    Event event(manual, true);
    EXPECT_TRUE(event.tryWait());
    EXPECT_EQ(event.tryWait(), manual);
    event.set();
    event.set();
    event.wait();
    EXPECT_EQ(event.tryWait(), manual);
    event.set();
    event.reset();
    EXPECT_FALSE(event.tryWait());
  }
}

TEST(Event, AWaitThatTimesOutTakesItsTimeAndNoLaterSignal) {
  Event event(false, false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(event.wait(100));
  // Windows measures in ticks of up to 16 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100 - 16));
  event.set();
  EXPECT_TRUE(event.tryWait());
}

TEST(Event, OneSetReleasesAllWaitersOfAManualEvent) {
  Event event(true, false);
  std::atomic<int> arrived = 0, passed = 0;
  std::vector<std::jthread> threads(4);
  for (std::jthread& thread : threads) {
    thread = std::jthread([&] {
      ++arrived;
      passed += event.wait(0xFFFFFFFF);
    });
  }
  EXPECT_TRUE(test::WaitUntil([&] { return arrived == 4; }));
  EXPECT_EQ(passed, 0);
  event.set();
  threads.clear();
  EXPECT_EQ(passed, 4);
}

TEST(Event, EachSetReleasesExactlyOneWaiterWhileOthersTimeOut) {
  constexpr int kSets = 300;
  Event event(false, false);
  std::atomic<int> passed = 0;
  std::vector<std::jthread> threads(4);
  for (std::jthread& thread : threads) {
    thread = std::jthread([&](const std::stop_token& stop) {
      while (!stop.stop_requested()) passed += event.wait(1);
    });
  }
  for (int sets = 1; sets <= kSets; ++sets) {
    event.set();
    ASSERT_TRUE(test::WaitUntil([&] { return passed >= sets; }));
  }
  threads.clear();
  EXPECT_EQ(passed, kSets);
}

}  // namespace
}  // namespace kq::vel::osdep
