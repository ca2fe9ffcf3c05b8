/*
 * Converts times between seconds counted from 1904 and whole units counted from other epochs. A
 * value is fixed-point: `high` holds the whole number, rounded down, and `low` the fraction in
 * 2^-64ths. The public conversions chain three steps, scaling, rounding and shifting the epoch,
 * which change the value in place. Errors don't stop the chain; they go to an optional status that
 * keeps the first failure.
 */
#include "kq/vel/TimeUnits.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace kq::vel {
namespace {

struct Scale {
  TimeUnit unit;
  int64_t factor;
  bool belowSecond;  // The factor counts units in a second, else seconds in a unit.
};

// Looked up by unit, so the order is free. A unit without a row is reported as a bad argument.
constexpr Scale kScales[] = {
    {TimeUnit::FileTimeTick, 10'000'000, true},
    {TimeUnit::Second, 1, true},
    {TimeUnit::Millisecond, 1'000, true},
    {TimeUnit::Microsecond, 1'000'000, true},
    {TimeUnit::Nanosecond, 1'000'000'000, true},
    {TimeUnit::Picosecond, 1'000'000'000'000, true},
    {TimeUnit::Femtosecond, 1'000'000'000'000'000, true},
    {TimeUnit::Attosecond, 1'000'000'000'000'000'000, true},
    {TimeUnit::Minute, 60, false},
    {TimeUnit::Hour, 3'600, false},
    {TimeUnit::Day, 86'400, false},
};

// Negative for an epoch after 1904. An unknown epoch gives no value.
std::optional<int64_t> SecondsUntil1904(Epoch epoch) {
  switch (epoch) {
    case Epoch::CommonEra:
      return 60'052'752'000;
    case Epoch::FileTime:
      return 9'561'628'800;
    case Epoch::TimeT:
      return -2'082'844'800;
  }
  return std::nullopt;
}

void Report(int32_t error, int32_t* status) {
  // A status that is already negative stays, so later steps can't hide the first error.
  if (status && *status >= 0) *status = error;
}

void AddWhole(int64_t addend, Int128& value, int32_t* status) {
  // On overflow the wrapped sum is still stored.
  if (__builtin_add_overflow(value.high, addend, &value.high)) Report(kTimeOverflow, status);
}

// The sign alone would miss half of the overflows, so the product is formed with all its bits.
void MultiplyByWhole(int64_t factor, Int128& value, int32_t* status) {
  __extension__ using Wide = __int128;
  const Wide fraction = Wide{value.low} * factor;
  // Carries the whole part out of the fraction's product: 1.5 * 1000 has a fraction product of 500
  // * 2^64, so 1000 + 500 = 1500.
  const Wide whole = Wide{value.high} * factor + (fraction >> 64);
  value = Int128::fromParts(static_cast<int64_t>(whole), static_cast<uint64_t>(fraction));
  if (value.high != whole) Report(kTimeOverflow, status);
}

// Whether a number goes to the whole number above it rather than to the one below.
std::optional<bool> RoundsUp(Rounding mode, Int128 value) {
  constexpr uint64_t kHalf = uint64_t{1} << 63;
  switch (mode) {
    case Rounding::NearestEven:
      // The fraction counts upward from the whole number below, for negative values too: -1.5 is
      // -2 plus a half. A tie goes up only from an odd number, so -1.5 stays at -2 and 3.5 becomes
      // 4.
      return value.low > kHalf || (value.low == kHalf && value.isOdd());
    case Rounding::TowardZero:
      return value.low != 0 && value.isNegative();
    case Rounding::Up:
      return value.low != 0;
    case Rounding::Down:
      return false;
  }
  return std::nullopt;
}

}  // namespace

void ScaleTimeUnits(ScaleDirection direction, TimeUnit unit, Int128& value, int32_t* status) {
  const Scale* scale = std::ranges::find(kScales, unit, &Scale::unit);
  if (scale == std::end(kScales)) {
    Report(kTimeBadArgument, status);
  } else if (scale->belowSecond == (direction == ScaleDirection::SecondsToUnits)) {
    // Multiplies for seconds to milliseconds and for minutes to seconds; the opposite directions
    // divide.
    MultiplyByWhole(scale->factor, value, status);
  } else {
    value /= Int128::fromParts(scale->factor);
  }
}

void RoundToWhole(Rounding mode, Int128 upper, Int128 lower, Int128& value, int32_t* status) {
  std::optional<bool> up = RoundsUp(mode, value);
  if (!up) {
    Report(kTimeBadArgument, status);
    // An unknown mode still yields a result, cut toward zero.
    up = RoundsUp(Rounding::TowardZero, value);
  }
  value.low = 0;
  if (up == true) AddWhole(1, value, status);
  // The value is reported but not clamped.
  if (value > upper || value < lower) Report(kTimeOverflow, status);
}

void ConvertEpoch(EpochDirection direction, Epoch epoch, Int128& value, int32_t* status) {
  if (const auto distance = SecondsUntil1904(epoch)) {
    AddWhole(direction == EpochDirection::FromEpoch ? -*distance : *distance, value, status);
  } else {
    Report(kTimeBadArgument, status);
  }
}

int64_t AbsTimeToUnits(AbsTime t, TimeUnit unit, Rounding mode, int32_t* status) {
  ScaleTimeUnits(ScaleDirection::SecondsToUnits, unit, t, status);
  RoundToWhole(mode, Int128::fromParts(INT64_MAX), Int128::fromParts(INT64_MIN), t, status);
  return t.high;
}

int64_t AbsTimeToUnitsSinceEpoch(AbsTime t, Epoch epoch, TimeUnit unit, Rounding mode,
                                 int32_t* status) {
  // The shift comes before scaling because the epoch distances are in seconds.
  // UnitsSinceEpochToAbsTime runs the two in the opposite order for the same reason.
  ConvertEpoch(EpochDirection::ToEpoch, epoch, t, status);
  return AbsTimeToUnits(t, unit, mode, status);
}

int64_t AbsTimeToFileTimeTicks(AbsTime t, bool roundToNearest) {
  return AbsTimeToUnitsSinceEpoch(t, Epoch::FileTime, TimeUnit::FileTimeTick,
                                  roundToNearest ? Rounding::NearestEven : Rounding::TowardZero);
}

AbsTime UnitsToAbsTime(uint64_t count, TimeUnit unit, int32_t* status) {
  AbsTime t(count);
  ScaleTimeUnits(ScaleDirection::UnitsToSeconds, unit, t, status);
  return t;
}

AbsTime UnitsSinceEpochToAbsTime(uint64_t count, Epoch epoch, TimeUnit unit, int32_t* status) {
  AbsTime t = UnitsToAbsTime(count, unit, status);
  ConvertEpoch(EpochDirection::FromEpoch, epoch, t, status);
  return t;
}

AbsTime SubUnitRemainder(AbsTime t, TimeUnit unit, int32_t* status) {
  if (unit == TimeUnit::Second) return AbsTime::fromParts(0, t.low);
  const int64_t units = AbsTimeToUnits(t, unit, Rounding::TowardZero, status);
  // The remainder is in seconds, not in units: 90 seconds by the minute is 1 whole unit, which
  // leaves 90 - 60 = 30.
  return t - UnitsToAbsTime(static_cast<uint64_t>(units), unit, status);
}

}  // namespace kq::vel
