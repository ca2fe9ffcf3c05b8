#pragma once

#include <benchmark/benchmark.h>

#include "Timing.h"

namespace kq::bench {

// Runs two cases by turns, each giving its seconds, and reports their ratio and its limit.
template <class Small, class Large>
void Compare(benchmark::State& state, double limit, Small small, Large large) {
  double smallSeconds = 0;
  double largeSeconds = 0;
  for ([[maybe_unused]] auto round : state) {
    smallSeconds += small();
    largeSeconds += large();
  }
  state.counters["small_s"] = {smallSeconds, benchmark::Counter::kAvgIterations};
  state.counters["large_s"] = {largeSeconds, benchmark::Counter::kAvgIterations};
  state.counters["ratio"] = largeSeconds / smallSeconds;
  state.counters["limit"] = limit;
}

}  // namespace kq::bench
