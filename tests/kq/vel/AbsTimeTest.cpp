#include "kq/vel/AbsTime.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kq/vel/Tolerance.h"
#include "kq/vel/exception/Exceptions.h"
#include "support/Bytes.h"
#include "support/Printers.h"

namespace kq::vel {
namespace {

constexpr uint64_t kHalf = uint64_t{1} << 63;

TEST(AbsTime, ConvertsFromDoublesExactly) {
  using Limits = std::numeric_limits<double>;
  const std::pair<double, AbsTime> cases[] = {
      {0.5, AbsTime::fromParts(0, kHalf)},
      {-0.5, AbsTime::fromParts(-1, kHalf)},
      {0.1, AbsTime::fromParts(0, 0x1999'9999'9999'9A00)},
      {0x1p62, AbsTime::fromParts(int64_t{1} << 62)},
      {-0x1.8p-64, AbsTime::fromParts(-1, UINT64_MAX)},
      {-0.0, AbsTime()},
      {Limits::denorm_min(), AbsTime()},
      {0x1p64 + 0x1p12, AbsTime(0x1000)},
      {Limits::max(), AbsTime()},
      {Limits::infinity(), AbsTime::maximum()},
      {-Limits::infinity(), AbsTime::minimum()},
      {std::copysign(Limits::quiet_NaN(), -1), AbsTime::minimum()},
  };
  for (const auto& [seconds, expected] : cases) EXPECT_EQ(AbsTime(seconds), expected) << seconds;

  for (const double seconds : {0.0, 0.1, -0.1, 3'849'984'000.123456, -1e15, -0x1p63})
    EXPECT_EQ(AbsTimeToDouble(AbsTime(seconds)), seconds);
}

TEST(AbsTime, ExtendsOnlySignedSeconds) {
  EXPECT_EQ(AbsTime(int32_t{-1}).high, -1);
  EXPECT_EQ(AbsTime(UINT32_MAX).high, 0xFFFF'FFFF);
  EXPECT_TRUE(AbsTime(-1) != UINT32_MAX);
  EXPECT_TRUE(AbsTime(2.5) != 2);
  EXPECT_EQ(-1 - AbsTime(0.25), AbsTimeFromDoubles(-2, 0.75));
}

TEST(AbsTime, SplitsIntoPartsThatAddUpToIt) {
  const struct {
    AbsTime t;
    int64_t whole, seconds;
    double fraction;
  } cases[] = {
      {AbsTime(1.25), 1, 1, 0.25},
      {AbsTime(-1.25), -1, -2, 0.75},
      {AbsTime(-3), -3, -3, 0},
      {AbsTime::fromParts(5, UINT64_MAX), 5, 6, 0},
      {AbsTime::fromParts(-5, UINT64_MAX), -4, -4, 0},
      {AbsTime::maximum(), INT64_MAX, INT64_MAX, 0},
  };
  for (const auto& [t, whole, seconds, fraction] : cases) {
    EXPECT_EQ(AbsTimeWholeSeconds(t), whole);
    EXPECT_EQ(AbsTimeSecondsPart(t), seconds);
    EXPECT_EQ(AbsTimeFractionPart(t), fraction) << seconds;
  }
}

TEST(AbsTime, RangesIncludeTheirEnds) {
  const AbsTime a(1), b(2), c(3), d(4);
  EXPECT_TRUE(RangesOverlap(a, b, b, c));
  EXPECT_FALSE(RangesOverlap(a, b, c, d));
  EXPECT_FALSE(RangesOverlap(c, d, a, b));
  EXPECT_TRUE(RangeWithin(b, c, b, c));
  EXPECT_FALSE(RangeWithin(a, c, b, d));
  EXPECT_FALSE(RangeWithin(b, d, a, c));
}

TEST(AbsTime, BinaryFormIsTheFractionThenTheSeconds) {
  const AbsTime t = AbsTime::fromParts(-2, 0x0807'0605'0403'0201);
  const test::Bytes bytes = test::FromHex("01 02 03 04 05 06 07 08  FE FF FF FF FF FF FF FF");
  EXPECT_EQ(test::Serialized(t), bytes);
  EXPECT_EQ(test::Deserialized<AbsTime>(bytes), t);
  EXPECT_EQ(test::Serialized(AbsTime::minimum()),
            test::FromHex("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 80"));
}

TEST(AbsTime, ShortRangeLeavesTheCursorAndTheTime) {
  uint8_t bytes[15] = {};
  AbsTime t(7.5);
  const uint8_t* reader = bytes;
  EXPECT_THROW(t.deserialize(reader, std::end(bytes)), DeserializationError);
  EXPECT_EQ(reader, bytes);
  EXPECT_EQ(t, AbsTime(7.5));

  uint8_t* writer = bytes;
  EXPECT_THROW(t.serialize(writer, std::end(bytes)), BufferOverflow);
  EXPECT_EQ(writer, bytes);
}

TEST(Tolerance, NearlyEqualAllowsForOneRoundingError) {
  EXPECT_TRUE(WithinTolerance(1, 1.5, 0.5));
  EXPECT_FALSE(WithinTolerance(-0x1p53, -0x1p53 - 2, 0));
  EXPECT_TRUE(NearlyEqual(-0x1p53, -0x1p53 - 2, 0));
  EXPECT_FALSE(NearlyEqual(-0x1p53, -0x1p53 - 4, 0));
  EXPECT_FALSE(IsBelowOne(1 - 0x1p-52));
  EXPECT_TRUE(IsBelowOne(1 - 0x1p-51));
}

}  // namespace
}  // namespace kq::vel
