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

// Runs two actions one after the other, which of them first by turns from one round to the next, so
// that neither side of a comparison always meets what the other leaves behind.
template <class First, class Second>
void ByTurns(int round, First first, Second second) {
  if (round % 2 == 0) {
    first();
    second();
  } else {
    second();
    first();
  }
}

// Of an even count, the mean of the two in the middle.
inline double Median(std::vector<double> figures) {
  const auto middle = figures.begin() + static_cast<std::ptrdiff_t>(figures.size() / 2);
  std::nth_element(figures.begin(), middle, figures.end());
  if (figures.size() % 2 != 0) return *middle;
  return (*std::max_element(figures.begin(), middle) + *middle) / 2;
}

}  // namespace kq::bench
