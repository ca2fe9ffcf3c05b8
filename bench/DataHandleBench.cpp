// What data handles cost through the API. An array is copied once on its way in and once on its way
// out, so "vs_memcpy" should be about 2.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "AgainstMemcpy.h"
#include "Must.h"
#include "Timing.h"
#include "hoskel.h"
#include "support/System.h"

namespace kq {
namespace {

using bench::Must;

// Create, set, get and dispose.
void DataScalarLife(benchmark::State& state) {
  for ([[maybe_unused]] auto turn : state) {
    QRBData data = nullptr;
    double number = 0;
    Must(QRBCreateScalarDataValue(&data, QRBTypeDouble, 0.5));
    Must(QRBSetScalarDataValue(data, QRBTypeDouble, 1.5));
    Must(QRBGetScalarDataValue(data, QRBTypeDouble, &number));
    Must(QRBDisposeData(data));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DataScalarLife)->Threads(1)->Threads(4);

// Create, read back and dispose.
void DataArrayLife(benchmark::State& state) {
  const std::vector<double> numbers(kElements, 0.5);
  std::vector<double> copy(kElements);
  const uint64_t size = kElements;
  AgainstMemcpy(state, numbers.data(), [&] {
    QRBData data = nullptr;
    Must(QRBCreateArrayDataValue(&data, QRBTypeDouble, numbers.data(), 1, &size));
    Must(QRBGetArrayDataValue(data, QRBTypeDouble, copy.data(), size));
    Must(QRBDisposeData(data));
  });
}
BENCHMARK(DataArrayLife)->UseManualTime();

// Readers that each ask for a handle's quality once a millisecond, beside a writer that keeps
// setting an attribute on the handle's array of 122 MiB, which copies it. "worst_read_vs_write" is
// the longest read against the mean time of a write, and should be far below 1: no reader waits for
// a copy.
void DataReadsBesideAWriter(benchmark::State& state) {
  constexpr uint64_t kCount = (uint64_t{122} << 20) / sizeof(double);
  constexpr size_t kReaders = 8;
  QRBData data = nullptr;
  QRBData attribute = nullptr;
  {
    const std::vector<double> numbers(kCount, 0.5);
    Must(QRBCreateArrayDataValue(&data, QRBTypeDouble, numbers.data(), 1, &kCount));
  }
  Must(QRBCreateScalarDataValue(&attribute, QRBTypeInt64, int64_t{1}));

  std::vector<double> worstReads(kReaders);  // Each reader's own, until it is joined.
  std::vector<std::jthread> readers;
  for (double& worst : worstReads) {
    readers.emplace_back([&data, &worst](const std::stop_token& stop) {
      for (auto next = std::chrono::steady_clock::now(); !stop.stop_requested();) {
        std::this_thread::sleep_until(next += std::chrono::milliseconds(1));
        QRBQuality quality = 0;
        worst = std::max(worst, bench::SecondsFor([&] { QRBGetDataQuality(data, &quality); }));
      }
    });
  }
  double writing = 0;
  for ([[maybe_unused]] auto turn : state)
    writing += bench::SecondsFor([&] { Must(QRBSetDataAttribute(data, "a", attribute)); });
  for (std::jthread& reader : readers) reader.request_stop();
  readers.clear();

  const double write = writing / static_cast<double>(state.iterations());
  const double worstRead = *std::max_element(worstReads.begin(), worstReads.end());
  state.counters["write_ms"] = write * 1e3;
  state.counters["worst_read_ms"] = worstRead * 1e3;
  state.counters["worst_read_vs_write"] = worstRead / write;
  Must(QRBDisposeData(attribute));
  Must(QRBDisposeData(data));
}
BENCHMARK(DataReadsBesideAWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Little more than taking and letting go of the handle's lock, free.
void DataGetQuality(benchmark::State& state) {
  QRBData data = nullptr;
  Must(QRBCreateScalarDataValue(&data, QRBTypeDouble, 0.5));
  for ([[maybe_unused]] auto turn : state) {
    QRBQuality quality = 0;
    QRBGetDataQuality(data, &quality);
    benchmark::DoNotOptimize(quality);
  }
  Must(QRBDisposeData(data));
}
BENCHMARK(DataGetQuality);

// How long a reader that wakes every 100 us waits for a handle that four busy readers share with
// it, all on one processor at the ordinary priority. A waiter that only yields can keep the holder,
// which the waking one has just put off the processor, from running for whole time slices.
void DataSharedOnOneProcessor(benchmark::State& state) {
  constexpr int kBusyReaders = 4;
  constexpr auto kWakeInterval = std::chrono::microseconds(100);
  constexpr auto kRoundTime = std::chrono::seconds(2);

  QRBData data = nullptr;
  Must(QRBCreateScalarDataValue(&data, QRBTypeDouble, 0.5));
  std::vector<double> waits;
  for ([[maybe_unused]] auto round : state) {
    std::atomic<bool> stop = false;
    std::latch pinned(1);
    std::vector<std::jthread> readers;
    for (int reader = 0; reader < kBusyReaders; ++reader) {
      readers.emplace_back([&] {
        pinned.wait();
        for (QRBQuality quality = 0; !stop;) QRBGetDataQuality(data, &quality);
      });
    }
    std::jthread waking([&] {
      pinned.wait();
      const auto end = std::chrono::steady_clock::now() + kRoundTime;
      for (QRBQuality quality = 0; std::chrono::steady_clock::now() < end;) {
        waits.push_back(bench::MicrosecondsFor([&] { QRBGetDataQuality(data, &quality); }));
        std::this_thread::sleep_for(kWakeInterval);
      }
    });
    readers.push_back(std::move(waking));
    for (std::jthread& reader : readers) {
      if (!test::KeepOnOneProcessor(reader.native_handle())) state.SkipWithError("can't pin");
    }
    pinned.count_down();
    readers.back().join();
    stop = true;
  }
  Must(QRBDisposeData(data));
  state.counters["waking_reads"] = static_cast<double>(waits.size());
  state.counters["median_us"] = bench::Median(waits);
  state.counters["worst_us"] = *std::max_element(waits.begin(), waits.end());
}
BENCHMARK(DataSharedOnOneProcessor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kq
