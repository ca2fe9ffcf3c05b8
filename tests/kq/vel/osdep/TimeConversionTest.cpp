/*
 * Checks the conversions between AbsTime, which counts seconds from the start of 1904, and file
 * times, time_t, std::tm and SystemTime. Expected values are written out by hand, while round
 * trips cover many values at once. Local time is tested through two sources, chosen by a flag: the
 * C runtime or the system. The tests that need a known zone set TZ first, and the change stays in
 * the process afterwards.
 */
#include "kq/vel/osdep/TimeConversion.h"

#include <chrono>

#include <gtest/gtest.h>

#include "kq/vel/TimeUnits.h"
#include "kq/vel/exception/Exceptions.h"
#include "support/Printers.h"
#include "support/System.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

using test::ThrowsAt;

// File time ticks of 100 ns from 1601 to 1904: 110,667 days of 86,400 seconds, times 10,000,000.
constexpr uint64_t kTicksOf1904 = 95'616'288'000'000'000;
// Thursday, 2024-02-29 12:34:56 UTC.
constexpr int64_t kLeapDay = 1'709'210'096;

TEST(TimeConversion, NowIsTheSystemClock) {
  const auto seconds = [] {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  };
  const int64_t before = seconds();
  const int64_t now = AbsTimeToTimeT(AbsTime::now(), false);
  EXPECT_GE(now, before);
  EXPECT_LE(now, seconds() + 1);  // The standard's clock may be the coarser one.
}

TEST(TimeConversion, FileTimesConvertWithoutLosingATick) {
  // 5,000,000 ticks are half a second; the next line does the same before 1904, where the result
  // is negative.
  EXPECT_EQ(FileTimeTicksToAbsTime(kTicksOf1904 + 5'000'000), AbsTime(0.5));
  EXPECT_EQ(FileTimeTicksToAbsTime(kTicksOf1904 - 12'500'000), AbsTime(-1.25));
  // The low half comes first. Together the halves make 116,444,736,000,000,000 ticks, the start of
  // 1970.
  EXPECT_EQ(FileTimeToAbsTime({0xD53E8000, 0x019DB1DE}), TimeTToAbsTime(0));
  for (const int64_t start : {int64_t{0}, int64_t{134'000'000'000'000'000}}) {
    // Covers one second from each start in about 10,000 steps. 997 has no factor in common with
    // 10,000,000, so the steps don't keep hitting round fractions.
    for (int64_t ticks = start; ticks < start + 10'000'000; ticks += 997)
      ASSERT_EQ(AbsTimeToFileTimeTicks(FileTimeTicksToAbsTime(ticks)), ticks);
  }
}

TEST(TimeConversion, TimeTCountsFrom1970) {
  // 1904 to 1970 is 24,107 days, or 2,082,844,800 seconds.
  EXPECT_EQ(AbsTimeToTimeT(AbsTime(), false), -2'082'844'800);
  EXPECT_EQ(TimeTToAbsTime(0), AbsTime(2'082'844'800));
  // The flag chooses rounding: 1.75 seconds after 1970 gives 1 without it and 2 with it.
  EXPECT_EQ(AbsTimeToTimeT(AbsTime(2'082'844'801.75), false), 1);
  EXPECT_EQ(AbsTimeToTimeT(AbsTime(2'082'844'801.75), true), 2);
}

TEST(TimeConversion, KnowsTheLimitsOfA32BitTimeT) {
  // SystemTime lists year, month, day of the week (Sunday is 0), day, then the time. The first
  // limit is time_t 0, a Thursday, not the negative minimum of 32 bits.
  EXPECT_EQ(TmToSystemTime(AbsTimeToUtcTm(kFirstTimeT32)), (SystemTime{1970, 1, 4, 1, 0, 0, 0, 0}));
  EXPECT_EQ(TmToSystemTime(AbsTimeToUtcTm(kLastTimeT32)),
            (SystemTime{2038, 1, 2, 19, 3, 14, 7, 0}));
}

TEST(TimeConversion, DayOfYearKnowsLeapYears) {
  // The result counts from 0, like tm_yday: 31 + 29 days precede 1 March 2000. The year 1900 has
  // no leap day, so there it is 59.
  EXPECT_EQ(DayOfYear(1, 3, 2000), 60);
  EXPECT_EQ(DayOfYear(1, 3, 1900), 59);
  EXPECT_EQ(DayOfYear(29, 2, 2024), 59);
  EXPECT_EQ(DayOfYear(31, 12, 2023), 364);
  EXPECT_THROW(DayOfYear(1, 0, 2000), OutOfRange);
  EXPECT_THROW(DayOfYear(1, 13, 2000), OutOfRange);
}

TEST(TimeConversion, BreaksDownInUtc) {
  for (const std::tm& utc : {UtcTimeOf(kLeapDay), AbsTimeToUtcTm(TimeTToAbsTime(kLeapDay))}) {
    EXPECT_EQ(TmToSystemTime(utc), (SystemTime{2024, 2, 4, 29, 12, 34, 56, 0}));
    EXPECT_EQ(utc.tm_yday, 59);
  }
  EXPECT_EQ(TmToSystemTime(FileTimeToTm({})), (SystemTime{1601, 1, 1, 1, 0, 0, 0, 0}));
}

TEST(TimeConversion, RefusesTimesBeyondTheCalendars) {
  constexpr int64_t kYear10000 = 253'402'300'800;
  // Compares the reported line as well, so that a refusal by a different check doesn't pass for
  // the expected one.
  const auto refusedAt = [](uint32_t line, auto action) {
    return ThrowsAt<OutOfRange>("AbsTimeToString", line, action);
  };
  EXPECT_EQ(AbsTimeToUtcTm(TimeTToAbsTime(kYear10000 - 1)).tm_year, 9999 - 1900);
  EXPECT_TRUE(refusedAt(245, [] { AbsTimeToUtcTm(TimeTToAbsTime(kYear10000)); }));
  EXPECT_TRUE(refusedAt(240, [] { AbsTimeToUtcTm(FileTimeTicksToAbsTime(0) - AbsTime(1)); }));
  // The top bit makes the ticks negative as a signed number, and they are refused at the same line
  // as a time before 1601.
  EXPECT_TRUE(refusedAt(240, [] { FileTimeToTm({0, 0x80000000}); }));
  EXPECT_TRUE(refusedAt(104, [] { LocalTimeOf(kYear10000); }));
  EXPECT_TRUE(refusedAt(143, [] { UtcTimeOf(-1'000'000); }));
  EXPECT_THROW(AbsTimeToLocalSystemTime(AbsTime::maximum(), true), OutOfRange);
  EXPECT_THROW(LocalSystemTimeToAbsTime({2023, 2, 0, 30, 0, 0, 0, 0}, false), OutOfRange);
}

TEST(TimeConversion, RuntimeAppliesTheTimeZone) {
  // POSIX counts zones westward, so -3 means three hours ahead of UTC: 12:34:56 becomes 15:34:56.
  test::SetEnvironment("TZ", "EAT-3");
  const SystemTime local{2024, 2, 4, 29, 15, 34, 56, 250};
  const AbsTime t = TimeTToAbsTime(kLeapDay) + AbsTime(0.25);
  EXPECT_EQ(LocalSystemTimeToAbsTime(local, true), t);
  EXPECT_EQ(AbsTimeToLocalSystemTime(t, true), local);
  // The fraction is now 0.75; the flag decides whether it is dropped or rounded up to second 57.
  EXPECT_EQ(AbsTimeToLocalTm(t + AbsTime(0.5), false).tm_sec, 56);
  EXPECT_EQ(AbsTimeToLocalTm(t + AbsTime(0.5), true).tm_sec, 57);
  // Half a second before 1970 belongs to second 59 of the minute before; cutting towards zero
  // would give 0.
  EXPECT_EQ(AbsTimeToLocalTm(TimeTToAbsTime(0) - AbsTime(0.5), false).tm_sec, 59);

  // 03:00 in this zone is exactly time_t 0, which the conversion refuses.
  const std::tm start = SystemTimeToTm({1970, 1, 4, 1, 3, 0, 0, 0});
  EXPECT_TRUE(
      ThrowsAt<OutOfRange>("LocalDateTimeToAbsTime", 44, [&] { LocalDateTimeToAbsTime(start); }));
}

TEST(TimeConversion, LocalTimeComesBackFromEitherSource) {
  test::SetEnvironment("TZ", "EAT-3");
  // The runtime serves only the second of these.
  for (const SystemTime& local :
       {SystemTime{1899, 12, 0, 31, 23, 59, 59, 999}, SystemTime{2024, 2, 4, 29, 12, 34, 56, 123},
        SystemTime{4000, 1, 6, 1, 0, 0, 0, 1}}) {
    for (const bool useRuntime : {false, true}) {
      const AbsTime t = LocalSystemTimeToAbsTime(local, useRuntime);
      EXPECT_EQ(AbsTimeToLocalSystemTime(t, useRuntime), local) << local.year << useRuntime;
      const std::tm broken = useRuntime ? AbsTimeToLocalTm(t, false) : AbsTimeToLocalTmWin32(t);
      // For the first date, 23:59:59.999, rounding up to a whole second would turn the hour into
      // 0.
      EXPECT_EQ(broken.tm_hour, local.hour) << local.year << useRuntime;
    }
  }
}

}  // namespace
}  // namespace kq::vel::osdep
