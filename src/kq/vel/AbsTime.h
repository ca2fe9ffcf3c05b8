#pragma once

#include <bit>
#include <cstdint>

#include "kq/vel/Int128.h"

namespace kq::vel {

// A point in time: seconds since 1904-01-01 00:00:00 UTC, with `high` the whole seconds and `low`
// the binary fraction. It is a plain value of 16 bytes. Units and epochs are in TimeUnits.h, the
// system's clocks and calendars in osdep/TimeConversion.h, text in osdep/AbsTimeToString.h.
class AbsTime : public Int128 {
 public:
  static constexpr uint32_t kSerializedSize = 16;

  // The start of 1904.
  constexpr AbsTime() = default;
  constexpr explicit AbsTime(Int128 seconds) : Int128(seconds) {}
  constexpr explicit AbsTime(int64_t seconds) : Int128(fromParts(seconds)) {}
  constexpr explicit AbsTime(uint64_t seconds) : AbsTime(static_cast<int64_t>(seconds)) {}
  constexpr explicit AbsTime(int32_t seconds) : AbsTime(int64_t{seconds}) {}
  constexpr explicit AbsTime(uint32_t seconds) : AbsTime(int64_t{seconds}) {}
  // See DoubleToAbsTime.
  constexpr explicit AbsTime(double seconds);

  static constexpr AbsTime fromParts(int64_t seconds, uint64_t fraction = 0) {
    return AbsTime(Int128::fromParts(seconds, fraction));
  }
  // Stands for no time: a value that was never set.
  static constexpr AbsTime minimum() { return fromParts(INT64_MIN); }
  // Stands for never: an expiry that does not come.
  static constexpr AbsTime maximum() { return fromParts(INT64_MAX, UINT64_MAX); }
  // The system's clock, in steps of 100 ns. It follows when the clock is set, also backward.
  static AbsTime now();

  constexpr AbsTime operator+(AbsTime other) const { return AbsTime(Int128::operator+(other)); }
  constexpr AbsTime operator-(AbsTime other) const { return AbsTime(Int128::operator-(other)); }
  constexpr AbsTime operator&(AbsTime other) const { return AbsTime(Int128::operator&(other)); }
  constexpr AbsTime& operator+=(AbsTime other) { return *this = *this + other; }
  constexpr AbsTime& operator-=(AbsTime other) { return *this = *this - other; }
  constexpr AbsTime& operator&=(AbsTime other) { return *this = *this & other; }

  friend constexpr AbsTime operator-(int32_t seconds, AbsTime t) { return AbsTime(seconds) - t; }
  friend constexpr bool operator==(AbsTime t, int32_t seconds) { return t == AbsTime(seconds); }
  friend constexpr bool operator==(AbsTime t, uint32_t seconds) { return t == AbsTime(seconds); }

  // The binary form: the fraction, then the whole seconds. When the range is too short these
  // throw BufferOverflow and DeserializationError, and leave the cursor and the time as they were.
  constexpr uint32_t serializedSize() const { return kSerializedSize; }
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);
};

// Exact, but for truncation toward zero at 2^-64 s. An infinity or NaN gives the maximum, or with
// its sign bit set the minimum; a magnitude of 2^63 s or more wraps.
constexpr AbsTime DoubleToAbsTime(double seconds) {
  constexpr int kMantissaBits = 52;
  constexpr uint64_t kLeadingOne = uint64_t{1} << kMantissaBits;
  constexpr int32_t kNotFinite = 0x7FF;
  constexpr int32_t kUnshiftedExponent = 1023 + kMantissaBits - 64;

  const auto bits = std::bit_cast<uint64_t>(seconds);
  const bool negative = (bits >> 63) != 0;
  const int32_t exponent = static_cast<int32_t>(bits >> kMantissaBits) & kNotFinite;
  if (exponent == kNotFinite) return negative ? AbsTime::minimum() : AbsTime::maximum();

  UInt128 value{(bits & (kLeadingOne - 1)) | kLeadingOne, 0};
  value.shift(kUnshiftedExponent - exponent, false);
  if (negative) value.negate();
  return AbsTime(Int128(value));
}

constexpr AbsTime::AbsTime(double seconds) : AbsTime(DoubleToAbsTime(seconds)) {}

constexpr AbsTime AbsTimeFromDoubles(double seconds, double fraction) {
  return DoubleToAbsTime(seconds) + DoubleToAbsTime(fraction);
}

// Seconds since 1904.
double AbsTimeToDouble(AbsTime t);

// The whole seconds, truncated toward zero.
constexpr int64_t AbsTimeWholeSeconds(AbsTime t) {
  return t.isNegative() && t.low != 0 ? t.high + 1 : t.high;
}

// Split a time into seconds and a fraction in [0, 1) whose sum is the time: -1.25 s is -2 and
// 0.75. A fraction that a double can hardly tell from one counts as the next second.
int64_t AbsTimeSecondsPart(AbsTime t);
double AbsTimeFractionPart(AbsTime t);

// Whether the closed ranges [a1, a2] and [b1, b2] share a point.
constexpr bool RangesOverlap(AbsTime a1, AbsTime a2, AbsTime b1, AbsTime b2) {
  return a1 <= b2 && a2 >= b1;
}

// Whether [a1, a2] lies within [b1, b2].
constexpr bool RangeWithin(AbsTime a1, AbsTime a2, AbsTime b1, AbsTime b2) {
  return a1 >= b1 && a2 <= b2;
}

}  // namespace kq::vel
