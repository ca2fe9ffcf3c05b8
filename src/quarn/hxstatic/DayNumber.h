#pragma once

#include <cstdint>

// The time units of values. A day number counts days since 1899-12-30 00:00, with the time of day
// as its fraction; a DateTime counts nanoseconds since the same instant; a file time counts ticks
// of 100 ns since 1601-01-01 00:00.

// A count of more than 53 bits loses its lowest bits.
double NanosecondsToDays(uint64_t nanoseconds);
inline double DateTimeToDays(uint64_t nanoseconds) { return NanosecondsToDays(nanoseconds); }
// Truncates. A negative number and NaN give 0, one that is too large the largest count.
uint64_t DaysToNanoseconds(double days);

uint64_t NanosecondsToFileTime(uint64_t nanoseconds);
// Modulo 2^64.
uint64_t FileTimeToNanoseconds(uint64_t fileTime);
uint64_t DaysToFileTime(double days);

// The calendar of day numbers has 16 bits, and so ends on 2079-06-04. Every fourth year is a leap
// year in it, 1900 too: it agrees with the Gregorian one from day 61, 1900-03-01.
struct CalendarFields {
  static constexpr uint16_t kFirstYear = 1900;
  static constexpr uint16_t kLastWholeYear = 2078;

  uint16_t year = 0;
  uint16_t dayOfYear = 0;  // from 1
  uint16_t month = 0;      // from 1
  uint16_t day = 0;        // from 1
  uint16_t weekday = 0;    // 1 is Sunday
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t millisecond = 0;
  uint16_t daysInMonth = 0;
  uint16_t daysInYear = 0;
};

// Whole days, rounded down, and the time of day beyond them.
struct DaysAndTime {
  double days = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t millisecond = 0;
};

// Splits a finite number of days. A time that rounding has left just short of a millisecond counts
// as that millisecond, also when it is the first of the next day.
DaysAndTime SplitDays(double days);

// Days are taken modulo 65536; NaN and the infinities count as 0.
CalendarFields DayNumberToDate(double dayNumber);
uint16_t DateToDayNumber(uint16_t day, uint16_t month, uint16_t year);

// 0 for a month outside 1 to 12.
uint16_t DaysInMonth(uint16_t month, uint16_t year);
