#include "platform/Thread.h"

#include <atomic>
#include <future>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "support/Wait.h"

namespace kq::platform {
namespace {

std::atomic<uint32_t> endedThread;

void RecordEnd(ThreadEndHook::Watch&) { endedThread = CurrentThreadId(); }

TEST(Thread, RunsUnderAnIdOfItsOwnAndReturnsItsResult) {
  uint32_t id = 0;
  ThreadHandle thread = StartThread(
      [](void* argument) {
        *static_cast<uint32_t*>(argument) = CurrentThreadId();
        return 0xFFFFFFF0;
      },
      &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(JoinThread(thread), 0xFFFFFFF0);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, CurrentThreadId());
}

TEST(Thread, TicksAndSleepsAreInMilliseconds) {
  constexpr uint32_t kLongestTick = 16;
  const uint32_t start = TickCount();
  SleepFor(100);
  const uint32_t elapsed = TickCount() - start;
  EXPECT_GE(elapsed, 100 - 2 * kLongestTick);
  EXPECT_LT(std::chrono::milliseconds(elapsed), test::kDeadline);
}

TEST(ThreadEndHook, RunsOnAWatchedThreadAsItEndsAndOnNoOther) {
  endedThread = 0;
  ThreadEndHook hook(RecordEnd);
  std::thread([] {}).join();
  EXPECT_EQ(endedThread, 0u);

  uint32_t watched = 0;
  std::thread([&] {
    watched = CurrentThreadId();
    hook.watchCurrentThread();
    EXPECT_EQ(endedThread, 0u);
  }).join();
  EXPECT_EQ(endedThread, watched);
}

TEST(ThreadEndHook, HandsTheFunctionTheWatchOfItsThread) {
  static std::atomic<ThreadEndHook::Watch*> ended = nullptr;
  ThreadEndHook hook([](ThreadEndHook::Watch& watch) { ended = &watch; });
  ThreadEndHook::Watch watch{&hook};
  std::thread([&] {
    EXPECT_EQ(hook.watchOfCurrentThread(), nullptr);
    ASSERT_TRUE(hook.watchCurrentThread(&watch));
    EXPECT_EQ(hook.watchOfCurrentThread(), &watch);
  }).join();
  EXPECT_EQ(ended, &watch);
  EXPECT_EQ(hook.watchOfCurrentThread(), nullptr);
}

TEST(ThreadEndHook, IsSilentOnceDestroyed) {
  endedThread = 0;
  std::optional<ThreadEndHook> hook(RecordEnd);
  std::promise<void> watching, destroyed;
  std::thread thread([&] {
    hook->watchCurrentThread();
    watching.set_value();
    destroyed.get_future().wait();
  });
  watching.get_future().wait();
  hook.reset();
  destroyed.set_value();
  thread.join();
  EXPECT_EQ(endedThread, 0u);
}

}  // namespace
}  // namespace kq::platform
