#include "quarn/hxstatic/DayNumber.h"

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kDayZero = 94'353'120'000'000'000;

TEST(DayNumber, ConvertsBetweenItsUnits) {
  EXPECT_EQ(NanosecondsToDays(86'400'000'000'000), 1.0);
  EXPECT_EQ(NanosecondsToDays((uint64_t{1} << 63) + 2047), 0x1p63 / 8.64e13);
  EXPECT_EQ(DaysToNanoseconds(131072), 11'324'620'800'000'000'000U);
  EXPECT_EQ(DaysToFileTime(0.5), kDayZero + 432'000'000'000);
  EXPECT_EQ(NanosecondsToFileTime(199), kDayZero + 1);
  EXPECT_EQ(FileTimeToNanoseconds(kDayZero + 1), 100U);
}

TEST(DayNumber, NanosecondsSaturate) {
  EXPECT_EQ(DaysToNanoseconds(-1), 0U);
  EXPECT_EQ(DaysToNanoseconds(NAN), 0U);
  EXPECT_EQ(DaysToNanoseconds(1e6), UINT64_MAX);
}

TEST(DayNumber, IsGregorianFromMarch1900) {
  using namespace std::chrono;
  for (int number = 61; number <= UINT16_MAX; ++number) {
    const sys_days point = sys_days(1899y / 12 / 30) + days(number);
    const year_month_day expected(point);
    const CalendarFields date = DayNumberToDate(number);
    ASSERT_TRUE(year(date.year) / date.month / date.day == expected) << number;
    ASSERT_EQ(date.weekday, weekday(point).c_encoding() + 1);
    ASSERT_EQ(date.dayOfYear, (point - sys_days(expected.year() / 1 / 1)).count() + 1 +
                                  (date.year == 1900 ? 1 : 0));
    ASSERT_EQ(date.daysInMonth, static_cast<unsigned>((expected.year() / date.month / last).day()));
    ASSERT_EQ(date.daysInYear, date.year % 4 == 0 ? 366 : 365);
    ASSERT_EQ(DateToDayNumber(date.day, date.month, date.year), number);
  }
  EXPECT_EQ(DayNumberToDate(60).day, 29);
  EXPECT_EQ(DayNumberToDate(0).day, 0);
}

TEST(DayNumber, EverySecondOfADaySurvivesTheFraction) {
  for (int second = 0; second < 86400; ++second) {
    const CalendarFields time = DayNumberToDate(36526 + second / 86400.0);
    ASSERT_EQ((time.hour * 60 + time.minute) * 60 + time.second, second);
    ASSERT_EQ(time.millisecond, 0);
  }
}

}  // namespace
