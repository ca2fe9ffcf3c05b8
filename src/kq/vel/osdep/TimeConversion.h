#pragma once

#include <cstdint>
#include <ctime>

#include "kq/vel/AbsTime.h"
#include "platform/Time.h"

// Conversions between AbsTime and the system's clocks and calendars. Local time has two sources:
// the C runtime, which knows the offset of each date but only serves the years 1970 to 3000, and
// the file-time functions, which serve 1601 to 9999 with the offset of this moment.
namespace kq::vel::osdep {

using platform::SystemTime;

// Ticks of 100 ns since 1601, in the two words in which the system stores them.
struct FileTime {
  uint32_t low = 0;
  uint32_t high = 0;

  constexpr uint64_t ticks() const { return uint64_t{high} << 32 | low; }
};

AbsTime GetCurrentAbsTime();

// The fraction has the precision of a double. AbsTimeToFileTimeTicks (TimeUnits.h), rounding to the
// nearest, gives the same ticks back.
AbsTime FileTimeTicksToAbsTime(uint64_t ticks);
AbsTime FileTimeToAbsTime(FileTime time);

// The first and the last second that a 32-bit time_t can hold: 1970-01-01 00:00:00 and
// 2038-01-19 03:14:07 UTC.
inline constexpr AbsTime kFirstTimeT32{int64_t{2'082'844'800}};
inline constexpr AbsTime kLastTimeT32 = kFirstTimeT32 + AbsTime(INT32_MAX);

// Seconds since 1970, rounded to the nearest or else toward 1970.
int64_t AbsTimeToTimeT(AbsTime t, bool roundToNearest);
AbsTime TimeTToAbsTime(int64_t seconds);

// Throws OutOfRange for a time that the runtime refuses or that is not after the start of 1970.
AbsTime LocalDateTimeToAbsTime(const std::tm& local);
// With `useRuntime` it asks the runtime first. Throws OutOfRange when no source takes the time.
AbsTime LocalSystemTimeToAbsTime(const SystemTime& local, bool useRuntime);

// Counts from 0. Throws OutOfRange for a month outside 1 to 12.
int32_t DayOfYear(uint16_t day, uint16_t month, uint16_t year);

// The result leaves open whether daylight saving applies.
std::tm SystemTimeToTm(const SystemTime& time);
SystemTime TmToSystemTime(const std::tm& time);

// These ask the runtime, and throw OutOfRange when it refuses.
std::tm LocalTimeOf(int64_t seconds);
std::tm UtcTimeOf(int64_t seconds);

// These throw OutOfRange outside the years 1601 to 9999.
std::tm FileTimeToTm(FileTime time);
std::tm AbsTimeToUtcTm(AbsTime t);
std::tm AbsTimeToLocalTmWin32(AbsTime t);
// Asks the runtime first, then AbsTimeToLocalTmWin32.
std::tm AbsTimeToLocalTm(AbsTime t, bool roundToNearest);

// With `useRuntime` it asks the runtime first. Throws OutOfRange when no file time can hold `t`.
SystemTime AbsTimeToLocalSystemTime(AbsTime t, bool useRuntime);

}  // namespace kq::vel::osdep
