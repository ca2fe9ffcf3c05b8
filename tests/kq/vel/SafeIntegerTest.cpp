/*
 * Checks 32-bit arithmetic and conversions that throw OutOfRange instead of wrapping. ThrowsAt
 * also compares the reported file and line, which tells apart the checks that can fail.
 */
#include "kq/vel/SafeInteger.h"

#include <gtest/gtest.h>

#include "kq/vel/NumericCast.h"
#include "kq/vel/exception/Exceptions.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

using test::ThrowsAt;

TEST(SafeInteger, ReachesTheLargestValue) {
  // 0xFFFF * 0x10000 is 0xFFFF0000, and adding 0xFFFF lands exactly on the maximum.
  EXPECT_EQ(uint32_t{SafeInteger(0xFFFFu) * 0x10000 + 0xFFFF}, UINT32_MAX);
  EXPECT_EQ(uint32_t{SafeInteger(0x7FFFFFFFu).timesTwo()}, 0xFFFFFFFE);
}

TEST(SafeInteger, ThrowsOnOverflowAndKeepsItsValue) {
  SafeInteger value(0x80000000u);
  // Twice 0x80000000 is 2^32, one past the maximum. The three operations start from the same value
  // only because a failed one leaves it alone.
  EXPECT_TRUE(ThrowsAt<OutOfRange>("SafeInteger", 122, [&] { value += 0x80000000u; }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("SafeInteger", 160, [&] { value *= 2; }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("SafeInteger", 191, [&] { value.timesTwo(); }));
  EXPECT_EQ(uint32_t{value}, 0x80000000);
}

TEST(SafeInteger, ChecksWhateverTheOtherOperandIs) {
  const SafeInteger large(0x80000000u);
  EXPECT_THROW(0x80000000u + large, OutOfRange);
  EXPECT_THROW(2 * large, OutOfRange);
  EXPECT_THROW(large + large, OutOfRange);
  // Cut to 32 bits, this operand would be 0 and the sum would pass.
  EXPECT_THROW(SafeInteger(0u) + (uint64_t{1} << 32), OutOfRange);
}

TEST(NumericCast, PassesWhatFitsAndTellsWhyTheRestDoesNot) {
  EXPECT_EQ(NumericCast<uint32_t>(int64_t{0xFFFFFFFF}), UINT32_MAX);
  EXPECT_EQ(NumericCast<int32_t>(0x7FFFFFFFu), INT32_MAX);
  EXPECT_EQ(NumericCast<int32_t>(int64_t{INT32_MIN}), INT32_MIN);

  EXPECT_TRUE(
      ThrowsAt<OutOfRange>("NumericCast", 67, [] { NumericCast<uint32_t>(uint64_t{1} << 32); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 67,
                                   [] { NumericCast<int32_t>(int64_t{INT32_MIN} - 1); }));
  // A negative source for an unsigned target is reported from another line than a source that is
  // too large.
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 92, [] { NumericCast<uint32_t>(-1); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 112, [] { NumericCast<int32_t>(0x80000000u); }));
}

}  // namespace
}  // namespace kq::vel
