#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace kq::bench {

// The time that an action takes, on the steady clock.
template <class Action>
double SecondsFor(Action action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Action>
double MicrosecondsFor(Action action) {
  return SecondsFor(action) * 1e6;
}

inline double Median(std::vector<double> figures) {
  const auto middle = figures.begin() + static_cast<std::ptrdiff_t>(figures.size() / 2);
  std::nth_element(figures.begin(), middle, figures.end());
  return *middle;
}

}  // namespace kq::bench
