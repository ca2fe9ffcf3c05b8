#include "quarn/hxstatic/DayNumber.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr double kNanosecondsPerDay = 8.64e13;
constexpr uint64_t kNanosecondsPerTick = 100;
constexpr uint64_t kTicksUntilDayZero = 94'353'120'000'000'000;

constexpr uint16_t kDaysInFourYears = 1461;

bool IsLeapYear(uint16_t year) { return year % 4 == 0; }
uint16_t DaysInYear(uint16_t year) { return IsLeapYear(year) ? 366 : 365; }

}  // namespace

double NanosecondsToDays(uint64_t nanoseconds) {
  const int width = static_cast<int>(std::bit_width(nanoseconds));
  const int excess = std::max(width - std::numeric_limits<double>::digits, 0);
  return static_cast<double>(nanoseconds >> excess << excess) / kNanosecondsPerDay;
}

uint64_t DaysToNanoseconds(double days) {
  const double nanoseconds = days * kNanosecondsPerDay;
  if (nanoseconds >= 0x1p64) return UINT64_MAX;
  return nanoseconds > 0 ? static_cast<uint64_t>(nanoseconds) : 0;
}

uint64_t NanosecondsToFileTime(uint64_t nanoseconds) {
  return nanoseconds / kNanosecondsPerTick + kTicksUntilDayZero;
}

uint64_t FileTimeToNanoseconds(uint64_t fileTime) {
  return (fileTime - kTicksUntilDayZero) * kNanosecondsPerTick;
}

uint64_t DaysToFileTime(double days) { return NanosecondsToFileTime(DaysToNanoseconds(days)); }

DaysAndTime SplitDays(double days) {
  constexpr uint32_t kMillisecondsPerDay = 86'400'000;
  constexpr double kRoundingAllowance = 1e-8;  // In days: a little less than a millisecond.

  const double whole = std::floor(days);
  const auto time =
      static_cast<uint32_t>((days - whole + kRoundingAllowance) * kMillisecondsPerDay);
  if (time >= kMillisecondsPerDay) return {.days = whole + 1};
  return {.days = whole,
          .hour = static_cast<uint16_t>(time / 3'600'000),
          .minute = static_cast<uint16_t>(time / 60'000 % 60),
          .second = static_cast<uint16_t>(time / 1000 % 60),
          .millisecond = static_cast<uint16_t>(time % 1000)};
}

CalendarFields DayNumberToDate(double dayNumber) {
  const DaysAndTime split = SplitDays(std::isfinite(dayNumber) ? dayNumber : 0);
  const auto days = static_cast<uint16_t>(static_cast<int32_t>(std::fmod(split.days, 0x1p16)));

  CalendarFields date{.weekday = static_cast<uint16_t>((days + 6) % 7 + 1),
                      .hour = split.hour,
                      .minute = split.minute,
                      .second = split.second,
                      .millisecond = split.millisecond};

  const int cycles = days == 0 ? 0 : (days - 1) / kDaysInFourYears;
  date.year = static_cast<uint16_t>(CalendarFields::kFirstYear + 4 * cycles);
  date.dayOfYear = static_cast<uint16_t>(days - cycles * kDaysInFourYears);
  while (date.dayOfYear > DaysInYear(date.year)) date.dayOfYear -= DaysInYear(date.year++);

  date.month = 1;
  date.day = date.dayOfYear;
  while (date.day > DaysInMonth(date.month, date.year))
    date.day -= DaysInMonth(date.month++, date.year);

  date.daysInMonth = DaysInMonth(date.month, date.year);
  date.daysInYear = DaysInYear(date.year);
  return date;
}

uint16_t DateToDayNumber(uint16_t day, uint16_t month, uint16_t year) {
  // Makes 1900-01-01 day 1, modulo 65536.
  constexpr uint64_t kOffset = 26859;
  // In a year that starts with March the leap day comes last, and a month has 30.6 days.
  if (month < 3) {
    month += 12;
    --year;
  }
  const uint64_t daysOfMonths = (uint64_t{month} + 1) * 306'001 / 10'000;
  return static_cast<uint16_t>(uint64_t{year} * 365 + year / 4 + daysOfMonths + day + kOffset);
}

uint16_t DaysInMonth(uint16_t month, uint16_t year) {
  constexpr uint16_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}
