#pragma once

#include <compare>
#include <cstdint>

namespace kq::vel {

// An unsigned 64.64 fixed-point number. Results that need more than 128 bits wrap.
struct UInt128 {
  __extension__ using Bits = unsigned __int128;

  uint64_t low = 0;   // the fraction, in units of 2^-64
  uint64_t high = 0;  // the whole part

  static constexpr UInt128 fromBits(Bits bits) {
    return {static_cast<uint64_t>(bits), static_cast<uint64_t>(bits >> 64)};
  }
  constexpr Bits bits() const { return Bits{high} << 64 | low; }

  constexpr void setZero() { *this = {}; }
  constexpr bool isZero() const { return bits() == 0; }
  constexpr void negate() { *this = fromBits(-bits()); }
  // Adds 2^-64.
  constexpr void increment() { *this = fromBits(bits() + 1); }

  // Shifts right by `n` bits, or left by -n. An arithmetic right shift fills with the top bit.
  constexpr void shift(int32_t n, bool arithmetic) {
    if (n <= 0) {
      *this = fromBits(n > -128 ? bits() << -n : 0);
      return;
    }
    const Bits fill = arithmetic && (high >> 63) != 0 ? ~Bits{0} : 0;
    *this = fromBits(n < 128 ? ((bits() ^ fill) >> n) ^ fill : fill);
  }

  // The quotient, truncated. Throws InvalidArgument for a divisor of zero.
  static UInt128 divide(UInt128 dividend, UInt128 divisor, UInt128* remainder = nullptr);

  constexpr UInt128 operator~() const { return {~low, ~high}; }
  constexpr UInt128 operator-(UInt128 other) const { return fromBits(bits() - other.bits()); }
  constexpr UInt128& operator-=(UInt128 other) { return *this = *this - other; }
  // The product, rounded to the nearest 2^-64; a half rounds up.
  UInt128 operator*(UInt128 other) const;
  UInt128& operator*=(UInt128 other) { return *this = *this * other; }
  UInt128& operator/=(UInt128 other) { return *this = divide(*this, other); }

  friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
  friend constexpr std::strong_ordering operator<=>(const UInt128& a, const UInt128& b) {
    return a.bits() <=> b.bits();
  }
};

// A signed 64.64 fixed-point number in two's complement, so the fraction of a negative number
// counts up from the whole number below it. Results that need more than 128 bits wrap.
struct Int128 {
  uint64_t low = 0;  // the fraction, in units of 2^-64
  int64_t high = 0;  // the whole part, rounded down

  constexpr Int128() = default;
  // From 32-bit words, the most significant first.
  constexpr Int128(uint32_t w3, uint32_t w2, uint32_t w1, uint32_t w0)
      : low(uint64_t{w1} << 32 | w0), high(static_cast<int64_t>(uint64_t{w3} << 32 | w2)) {}
  // The number with the same 128 bits.
  constexpr explicit Int128(UInt128 bits) : low(bits.low), high(static_cast<int64_t>(bits.high)) {}

  static constexpr Int128 fromParts(int64_t whole, uint64_t fraction = 0) {
    return Int128(UInt128{fraction, static_cast<uint64_t>(whole)});
  }

  constexpr void getWords(uint32_t& w3, uint32_t& w2, uint32_t& w1, uint32_t& w0) const {
    w3 = static_cast<uint32_t>(high >> 32);
    w2 = static_cast<uint32_t>(high);
    w1 = static_cast<uint32_t>(low >> 32);
    w0 = static_cast<uint32_t>(low);
  }
  constexpr UInt128 asUnsigned() const { return {low, static_cast<uint64_t>(high)}; }
  constexpr UInt128 magnitude() const { return (isNegative() ? -*this : *this).asUnsigned(); }

  constexpr void setZero() { *this = {}; }
  constexpr bool isZero() const { return low == 0 && high == 0; }
  constexpr bool isNegative() const { return high < 0; }
  // Whether the whole part is odd.
  constexpr bool isOdd() const { return (high & 1) != 0; }
  constexpr void negate() { *this = -*this; }
  // Adds 2^-64.
  constexpr void increment() { *this += fromParts(0, 1); }

  // Shifts right by `n` bits, or left by -n. An arithmetic right shift fills with the sign.
  constexpr void shift(int32_t n, bool arithmetic) {
    UInt128 bits = asUnsigned();
    bits.shift(n, arithmetic);
    *this = Int128(bits);
  }
  constexpr Int128 operator<<(int32_t n) const { return shifted(n == INT32_MIN ? INT32_MAX : -n); }
  constexpr Int128 operator>>(int32_t n) const { return shifted(n & 127); }

  // The quotient, truncated toward zero; the remainder takes the sign of the dividend. Throws
  // InvalidArgument for a divisor of zero.
  static Int128 divide(Int128 dividend, Int128 divisor, Int128* remainder = nullptr);

  constexpr Int128 operator~() const { return Int128(~asUnsigned()); }
  constexpr Int128 operator-() const { return Int128() - *this; }
  constexpr Int128 operator+(Int128 other) const {
    return Int128(UInt128::fromBits(asUnsigned().bits() + other.asUnsigned().bits()));
  }
  constexpr Int128 operator-(Int128 other) const {
    return Int128(asUnsigned() - other.asUnsigned());
  }
  constexpr Int128 operator&(Int128 other) const {
    return fromParts(high & other.high, low & other.low);
  }
  // The product, rounded to the nearest 2^-64; a half rounds away from zero.
  Int128 operator*(Int128 other) const;

  constexpr Int128& operator+=(Int128 other) { return *this = *this + other; }
  constexpr Int128& operator-=(Int128 other) { return *this = *this - other; }
  constexpr Int128& operator&=(Int128 other) { return *this = *this & other; }
  Int128& operator*=(Int128 other) { return *this = *this * other; }
  Int128& operator/=(Int128 other) { return *this = divide(*this, other); }

  friend constexpr bool operator==(const Int128&, const Int128&) = default;
  friend constexpr std::strong_ordering operator<=>(const Int128& a, const Int128& b) {
    return a.high != b.high ? a.high <=> b.high : a.low <=> b.low;
  }

 private:
  constexpr Int128 shifted(int32_t n) const {
    Int128 result = *this;
    result.shift(n, true);
    return result;
  }
};

}  // namespace kq::vel
