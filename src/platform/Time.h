#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

// The wall clock and the calendars. A file time counts ticks of 100 ns since 1601-01-01 00:00.
namespace kq::platform {

struct SystemTime {
  uint16_t year = 0;
  uint16_t month = 0;      // 1 to 12
  uint16_t dayOfWeek = 0;  // 0 is Sunday
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;

  bool operator==(const SystemTime&) const = default;
};

// The file time now, in UTC, from the finest clock that the system has.
uint64_t CurrentFileTime();

// Fails for a file time of 2^63 or more.
bool FileTimeToSystemTime(uint64_t fileTime, SystemTime& result);
// Ignores the day of the week. Fails for a date or time that does not exist, or before 1601.
bool SystemTimeToFileTime(const SystemTime& time, uint64_t& result);

// Both apply the time zone's offset of this moment, not that of the time converted.
bool FileTimeToLocalFileTime(uint64_t utc, uint64_t& result);
bool LocalFileTimeToFileTime(uint64_t local, uint64_t& result);

// The C runtime's conversions of seconds since 1970. They serve the years 1970 to 3000, and apply
// the offset of the time converted. MakeLocalTime gives -1 for a failure.
bool BreakDownLocalTime(int64_t seconds, std::tm& result);
bool BreakDownUtcTime(int64_t seconds, std::tm& result);
int64_t MakeLocalTime(std::tm time);

// strftime, in which the flag '#' drops leading zeros. Gives 0 when the text does not fit.
size_t FormatCalendarTime(char* buffer, size_t size, const char* pattern, const std::tm& time);

}  // namespace kq::platform
