#pragma once

#include <concepts>
#include <cstdint>

#include "kq/vel/exception/Exception.h"

namespace kq::vel {

// Unsigned arithmetic that throws OutOfRange in place of wrapping around, and then keeps its value:
// `uint32_t bytes = SafeInteger(count) * width + header;`. An operand that T can't hold is an
// overflow too.
template <std::unsigned_integral T = uint32_t>
class SafeInteger {
 public:
  constexpr SafeInteger(T value = 0) noexcept : value_(value) {}
  constexpr operator T() const noexcept { return value_; }

  // These report an overflow by returning false.
  [[nodiscard]] constexpr bool tryAdd(std::integral auto term) noexcept {
    T sum = 0;
    if (__builtin_add_overflow(value_, term, &sum)) return false;
    value_ = sum;
    return true;
  }
  [[nodiscard]] constexpr bool tryMultiply(std::integral auto factor) noexcept {
    T product = 0;
    if (__builtin_mul_overflow(value_, factor, &product)) return false;
    value_ = product;
    return true;
  }
  [[nodiscard]] constexpr bool tryTimesTwo() noexcept { return tryMultiply(2); }

  constexpr SafeInteger& operator+=(std::convertible_to<T> auto term) {
    if (!tryAdd(+term)) ThrowOutOfRange(kSumOverflow);
    return *this;
  }
  constexpr SafeInteger& operator*=(std::convertible_to<T> auto factor) {
    if (!tryMultiply(+factor)) ThrowOutOfRange(kProductOverflow);
    return *this;
  }
  constexpr SafeInteger& timesTwo() {
    if (!tryTimesTwo()) ThrowOutOfRange(kDoublingOverflow);
    return *this;
  }

  constexpr SafeInteger operator+(std::convertible_to<T> auto term) const {
    return SafeInteger(*this) += term;
  }
  constexpr SafeInteger operator*(std::convertible_to<T> auto factor) const {
    return SafeInteger(*this) *= factor;
  }

  // Without these, a plain number on the left would select the unchecked built-in operator.
  friend constexpr SafeInteger operator+(std::integral auto term, SafeInteger value) {
    return value += term;
  }
  friend constexpr SafeInteger operator*(std::integral auto factor, SafeInteger value) {
    return value *= factor;
  }

 private:
  static constexpr ThrowSite kSumOverflow{"SafeInteger", 122};
  static constexpr ThrowSite kProductOverflow{"SafeInteger", 160};
  static constexpr ThrowSite kDoublingOverflow{"SafeInteger", 191};

  T value_;
};

}  // namespace kq::vel
