/*
 * Checks conversion between AbsTime and whole counts of a unit, with rounding, epochs and
 * remainders. Errors come back through a status: -50003 for a unit, mode or epoch that is not
 * accepted, and -50175 for a result out of range. An error already in the status is kept, so calls
 * can be chained and checked once.
 */
#include "kq/vel/TimeUnits.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

namespace kq::vel {
namespace {

constexpr TimeUnit kNoUnit{0x36CAD7B8};

TEST(TimeUnits, EachCodeHasItsScale) {
  // The times are exact multiples of their units, so the rounding mode has nothing to do and the
  // way back gives the same time.
  const struct {
    uint32_t code;
    double seconds;
    int64_t count;
  } cases[] = {
      {0x36CAD7B7, 1.5, 1'500'000'000'000'000'000},
      {0x36CAD7BA, 1.5, 1'500'000'000'000'000},
      {0x36CAD7BD, 1.5, 1'500'000'000'000},
      {0x36CAD7C0, -1.5, -1'500'000'000},
      {0x36CAD7C2, 1.5, 15'000'000},
      {0x36CAD7C3, 1.5, 1'500'000},
      {0x36CAD7C6, 1.5, 1'500},
      {0x36CAD7C9, 7, 7},
      {0x36CAD7CB, -180, -3},
      {0x36CAD7CD, 7'200, 2},
      {0x36CAD7CF, 432'000, 5},
  };
  for (const auto& [code, seconds, count] : cases) {
    int32_t status = 0;
    EXPECT_EQ(AbsTimeToUnits(AbsTime(seconds), TimeUnit{code}, Rounding::Up, &status), count);
    EXPECT_EQ(UnitsToAbsTime(count, TimeUnit{code}, &status), AbsTime(seconds)) << count;
    EXPECT_EQ(status, 0) << count;
  }
}

TEST(TimeUnits, RoundsByMode) {
  const struct {
    double seconds;
    // Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. An unknown mode still
    // returns a count, cut toward zero, next to its error.
    int64_t byMode[5];  // nearest, toward zero, up, down, unknown
  } cases[] = {
      {2.5, {2, 2, 3, 2, 2}},       {3.5, {4, 3, 4, 3, 3}},       {2.75, {3, 2, 3, 2, 2}},
      {-2.5, {-2, -2, -2, -3, -2}}, {-3.5, {-4, -3, -3, -4, -3}}, {-0.25, {0, 0, 0, -1, 0}},
      {-3, {-3, -3, -3, -3, -3}},
  };
  for (const auto& [seconds, byMode] : cases) {
    for (uint32_t mode = 1; mode <= 5; ++mode) {
      int32_t status = 0;
      EXPECT_EQ(AbsTimeToUnits(AbsTime(seconds), TimeUnit::Second, Rounding{mode}, &status),
                byMode[mode - 1])
          << seconds << " by " << mode;
      EXPECT_EQ(status, mode == 5 ? -50003 : 0) << seconds << " by " << mode;
    }
  }
}

TEST(TimeUnits, MovesBetweenEpochs) {
  // AbsTime zero is the start of 1904, so earlier epochs give positive counts and 1970 a negative
  // one. 1904 itself is not an accepted epoch: its offset counts as 0 and the status says so.
  const std::pair<uint32_t, int64_t> cases[] = {
      {1, 60'052'752'000}, {1601, 9'561'628'800}, {1970, -2'082'844'800}, {1904, 0}};
  for (const auto& [year, seconds] : cases) {
    int32_t status = 0;
    EXPECT_EQ(AbsTimeToUnitsSinceEpoch({}, Epoch{year}, TimeUnit::Second, Rounding::Down, &status),
              seconds);
    EXPECT_EQ(status, year == 1904 ? -50003 : 0);
    EXPECT_EQ(UnitsSinceEpochToAbsTime(seconds * 1000 + 500, Epoch{year}, TimeUnit::Millisecond),
              AbsTime(0.5));
  }
  // 9,561,628,800 seconds are 95,616,288,000,000,000 ticks of 100 ns. The 0.9 of a tick left over
  // is rounded up or dropped, as the flag says.
  EXPECT_EQ(AbsTimeToFileTimeTicks(AbsTime(0.9e-7), true), 95'616'288'000'000'001);
  EXPECT_EQ(AbsTimeToFileTimeTicks(AbsTime(0.9e-7), false), 95'616'288'000'000'000);
}

TEST(TimeUnits, ReportsEveryOverflow) {
  const auto statusOf = [](AbsTime t, Epoch epoch, TimeUnit unit) {
    int32_t status = 0;
    AbsTimeToUnitsSinceEpoch(t, epoch, unit, Rounding::NearestEven, &status);
    return status;
  };
  // Counting from 1970 lowers the value and counting from 1601 raises it, so in days the maximum
  // fits the first but not the second.
  EXPECT_EQ(statusOf(AbsTime::maximum(), Epoch::TimeT, TimeUnit::Nanosecond), -50175);
  EXPECT_EQ(statusOf(AbsTime::maximum(), Epoch::FileTime, TimeUnit::Day), -50175);
  EXPECT_EQ(statusOf(AbsTime::minimum(), Epoch::TimeT, TimeUnit::Day), -50175);
  EXPECT_EQ(statusOf(AbsTime::maximum(), Epoch::TimeT, TimeUnit::Day), 0);
  // This product wraps all the way round to a positive number.
  EXPECT_EQ(statusOf(AbsTime(2'082'844'800.0 + 19), Epoch::TimeT, TimeUnit::Attosecond), -50175);

  // With limits of 9 and -9, 9.5 rounds to 10 and -9.75 to -10, both outside. The fraction is
  // cleared even so.
  for (Int128 value : {AbsTime(9.5), AbsTime(-9.75), AbsTime::maximum()}) {
    int32_t status = 0;
    RoundToWhole(Rounding::NearestEven, AbsTime(9), AbsTime(-9), value, &status);
    EXPECT_EQ(status, -50175);
    EXPECT_EQ(value.low, 0U);
  }
}

TEST(TimeUnits, KeepsTheFirstError) {
  // A positive status is no error, so the bad unit may replace it. The later call with a good unit
  // must not replace -50003.
  int32_t status = 1;
  Int128 value = AbsTime::maximum();
  ScaleTimeUnits(ScaleDirection::SecondsToUnits, kNoUnit, value, &status);
  EXPECT_EQ(value, AbsTime::maximum());
  ScaleTimeUnits(ScaleDirection::SecondsToUnits, TimeUnit::Nanosecond, value, &status);
  EXPECT_EQ(status, -50003);
}

TEST(TimeUnits, RemainderIsWhatLiesBelowOneUnit) {
  // Minutes are cut toward zero, so -125.5 leaves -5.5, while seconds are cut downward, so -1.25
  // is -2 plus 0.75.
  EXPECT_EQ(SubUnitRemainder(AbsTime(125.5), TimeUnit::Minute), AbsTime(5.5));
  EXPECT_EQ(SubUnitRemainder(AbsTime(-125.5), TimeUnit::Minute), AbsTime(-5.5));
  EXPECT_EQ(SubUnitRemainder(AbsTime(-1.25), TimeUnit::Second), AbsTime(0.75));
  EXPECT_EQ(SubUnitRemainder(AbsTime(1.5 + 0x1p-12), TimeUnit::Millisecond), AbsTime(0x1p-12));
}

}  // namespace
}  // namespace kq::vel
