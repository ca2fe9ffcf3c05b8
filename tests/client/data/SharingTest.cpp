#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "client/data/DataTest.h"
#include "support/System.h"
#include "support/Wait.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;
using DataHandleSharing = DataTest;

// A thread of a fixed priority runs until it waits. So one that finds the handle held by a thread
// of a lower priority on its processor, and only spins or yields, keeps that thread from ever
// letting go. This one watches from an ordinary thread, and gives both back the ordinary scheduling
// when either stops, so that the test ends and fails rather than hangs.
TEST_F(DataHandleSharing, ThreadsOfFixedPrioritiesOnOneProcessorBothGoOn) {
  constexpr auto kTestTime = 3s;
  constexpr auto kWatchInterval = 500ms;
  constexpr auto kWakeInterval = 100us;
  constexpr uint64_t kBusyRoundsATurn = 1024;

  const QRBData data = received(Present::Quality, nullptr, QRBQualityGood, 0, nullptr);
  std::atomic<bool> stop = false;
  std::atomic<uint64_t> wrongReads = 0;
  Gate started;
  const auto read = [&](std::atomic<uint64_t>& reads) {
    QRBQuality quality = 0;
    if (QRBGetDataQuality(data, &quality) != QRBSuccess || quality != QRBQualityGood) ++wrongReads;
    reads.fetch_add(1, std::memory_order_relaxed);
  };

  std::atomic<uint64_t> busyReads = 0;
  std::atomic<uint64_t> wakingReads = 0;
  // Threads of one fixed priority take turns only where one lets the other go first, so this one
  // does now and then, and another run of this test on the same processor still gets its share.
  std::jthread busy([&] {
    started.wait();
    for (uint64_t round = 1; !stop; ++round) {
      read(busyReads);
      if (round % kBusyRoundsATurn == 0) std::this_thread::yield();
    }
  });
  std::jthread waking([&] {
    started.wait();
    for (; !stop; std::this_thread::sleep_for(kWakeInterval)) read(wakingReads);
  });
  const auto finish = [&] {
    stop = true;
    busy.join();
    waking.join();
  };
  if (!KeepOnOneProcessor(busy.native_handle()) || !KeepOnOneProcessor(waking.native_handle()) ||
      !RunFirstInFirstOut(busy.native_handle(), 10) ||
      !RunFirstInFirstOut(waking.native_handle(), 20)) {
    stop = true;
    started.open();
    finish();
    GTEST_SKIP() << "threads can't be given fixed priorities and one processor here";
  }

  started.open();
  const auto deadline = std::chrono::steady_clock::now() + kTestTime;
  uint64_t busySeen = 0;
  uint64_t wakingSeen = 0;
  bool bothWentOn = true;
  while (bothWentOn && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kWatchInterval);
    const uint64_t busyNow = busyReads;
    const uint64_t wakingNow = wakingReads;
    bothWentOn = busyNow > busySeen && wakingNow > wakingSeen;
    EXPECT_TRUE(bothWentOn) << "reads in half a second: " << busyNow - busySeen << " busy, "
                            << wakingNow - wakingSeen << " waking";
    busySeen = busyNow;
    wakingSeen = wakingNow;
  }
  EXPECT_TRUE(RunTakingTurns(busy.native_handle()));
  EXPECT_TRUE(RunTakingTurns(waking.native_handle()));
  finish();
  EXPECT_EQ(wrongReads, 0u);
}

}  // namespace
}  // namespace kq::test
