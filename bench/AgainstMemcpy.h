#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>

#include "Timing.h"

// Times an action on a large array of doubles against one memcpy of it into new memory, as the
// counter "vs_memcpy".
namespace kq {

constexpr uint32_t kElements = 1'000'000;

inline void Keep(const void* memory) { benchmark::DoNotOptimize(memory); }

// The two take turns on the same source, so that the machine's load and caches treat them alike.
template <class Action>
void AgainstMemcpy(benchmark::State& state, const void* source, Action action) {
  constexpr size_t kBytes = kElements * sizeof(double);
  double measured = 0;
  double baseline = 0;
  for ([[maybe_unused]] auto turn : state) {
    baseline += bench::SecondsFor([&] {
      const auto copy = std::make_unique_for_overwrite<uint8_t[]>(kBytes);
      Keep(std::memcpy(copy.get(), source, kBytes));
    });
    const double seconds = bench::SecondsFor(action);
    state.SetIterationTime(seconds);
    measured += seconds;
  }
  state.counters["vs_memcpy"] = measured / baseline;
}

}  // namespace kq
