#pragma once

#include <cfloat>

namespace kq::vel {

constexpr double Abs(double x) { return x <= 0 ? 0 - x : x; }

constexpr bool WithinTolerance(double a, double b, double tolerance) {
  return Abs(a - b) <= tolerance;
}

// As WithinTolerance, allowing also for one rounding error of the larger number.
constexpr bool NearlyEqual(double a, double b, double tolerance) {
  const double larger = Abs(a) > Abs(b) ? Abs(a) : Abs(b);
  return WithinTolerance(a, b, larger * DBL_EPSILON + tolerance);
}

// Whether `x` is below one by more than a rounding error.
constexpr bool IsBelowOne(double x) { return x < 1 && !NearlyEqual(x, 1, 0); }

}  // namespace kq::vel
