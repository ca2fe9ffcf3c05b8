#pragma once

#include <cstdint>

#include "kq/vel/AbsTime.h"
#include "kq/vel/Int128.h"

// Conversions between times and counts of units. None of them throws: each reports through an
// optional status, which it writes only on failure and only while it is not yet negative, so the
// first error of a chain of conversions remains.
namespace kq::vel {

constexpr int32_t kTimeBadArgument = -50003;  // an unknown epoch, unit or rounding mode
constexpr int32_t kTimeOverflow = -50175;     // the result has wrapped or is out of bounds

enum class TimeUnit : uint32_t {
  Attosecond = 0x36CAD7B7,
  Femtosecond = 0x36CAD7BA,
  Picosecond = 0x36CAD7BD,
  Nanosecond = 0x36CAD7C0,
  FileTimeTick = 0x36CAD7C2,  // 100 ns
  Microsecond = 0x36CAD7C3,
  Millisecond = 0x36CAD7C6,
  Second = 0x36CAD7C9,
  Minute = 0x36CAD7CB,
  Hour = 0x36CAD7CD,
  Day = 0x36CAD7CF,
};

enum class Rounding : uint32_t { NearestEven = 1, TowardZero = 2, Up = 3, Down = 4 };

// The year on whose 1 January, 00:00:00 UTC, a count starts.
enum class Epoch : uint32_t { CommonEra = 1, FileTime = 1601, TimeT = 1970 };

enum class ScaleDirection : int32_t { UnitsToSeconds = 1, SecondsToUnits = 2 };
enum class EpochDirection : int32_t { FromEpoch = 1, ToEpoch = 2 };

// An unknown unit leaves the value as it is.
void ScaleTimeUnits(ScaleDirection direction, TimeUnit unit, Int128& value,
                    int32_t* status = nullptr);

// Rounds to a whole number, which it keeps also when that lies outside [lower, upper]. An unknown
// mode truncates.
void RoundToWhole(Rounding mode, Int128 upper, Int128 lower, Int128& value,
                  int32_t* status = nullptr);

// Moves the origin of a count of seconds between `epoch` and 1904. An unknown epoch leaves the
// value as it is.
void ConvertEpoch(EpochDirection direction, Epoch epoch, Int128& value, int32_t* status = nullptr);

int64_t AbsTimeToUnits(AbsTime t, TimeUnit unit, Rounding mode, int32_t* status = nullptr);
int64_t AbsTimeToUnitsSinceEpoch(AbsTime t, Epoch epoch, TimeUnit unit, Rounding mode,
                                 int32_t* status = nullptr);

// Ticks of 100 ns since 1601, rounded to the nearest or else truncated. They wrap unreported.
int64_t AbsTimeToFileTimeTicks(AbsTime t, bool roundToNearest = true);

// A count from 2^63 upward is negative, so whatever AbsTimeToUnits gives converts back.
AbsTime UnitsToAbsTime(uint64_t count, TimeUnit unit, int32_t* status = nullptr);
AbsTime UnitsSinceEpochToAbsTime(uint64_t count, Epoch epoch, TimeUnit unit,
                                 int32_t* status = nullptr);

// The part of `t` below one unit. For the second that is the fraction, which is never negative;
// for the other units it has the sign of `t`.
AbsTime SubUnitRemainder(AbsTime t, TimeUnit unit, int32_t* status = nullptr);

}  // namespace kq::vel
