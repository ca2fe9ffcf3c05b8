/*
 * Times AbsTime::now() and the conversion by AbsTimeToFileTimeTicks, with a bare
 * system_clock::now() as the figure to hold them against.
 */
#include <chrono>

#include <benchmark/benchmark.h>

#include "kq/vel/AbsTime.h"
#include "kq/vel/TimeUnits.h"

namespace kq::vel {
namespace {

// The yardstick for the others: the clock itself.
void SystemClockNow(benchmark::State& state) {
  for ([[maybe_unused]] auto round : state)
    benchmark::DoNotOptimize(std::chrono::system_clock::now());
}
BENCHMARK(SystemClockNow);

void AbsTimeNow(benchmark::State& state) {
  for ([[maybe_unused]] auto round : state) benchmark::DoNotOptimize(AbsTime::now());
}
BENCHMARK(AbsTimeNow);

void AbsTimeToTicks(benchmark::State& state) {
  // Taken once, before the loop, so that the figure holds the conversion alone.
  const AbsTime now = AbsTime::now();
  for ([[maybe_unused]] auto round : state) benchmark::DoNotOptimize(AbsTimeToFileTimeTicks(now));
}
BENCHMARK(AbsTimeToTicks);

}  // namespace
}  // namespace kq::vel
