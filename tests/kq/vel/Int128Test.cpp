#include "kq/vel/Int128.h"

#include <gtest/gtest.h>

#include "kq/vel/AbsTime.h"
#include "kq/vel/exception/Exceptions.h"
#include "support/Printers.h"

namespace kq::vel {
namespace {

constexpr uint64_t kOnes = UINT64_MAX;
constexpr Int128 kTiny = Int128::fromParts(0, 1);

Int128 Fixed(double value) { return DoubleToAbsTime(value); }

TEST(Int128, CarriesBetweenItsHalves) {
  Int128 value(0, 1, 0xFFFFFFFF, 0xFFFFFFFF);
  value.increment();
  EXPECT_EQ(value, Int128::fromParts(2));
  value -= kTiny;
  EXPECT_EQ(value, Int128::fromParts(1, kOnes));
  value.negate();
  EXPECT_EQ(value, Int128::fromParts(-2, 1));
  EXPECT_EQ(~value, Int128::fromParts(1, kOnes - 1));
}

TEST(Int128, OrdersBySignedWholeThenUnsignedFraction) {
  const Int128 ascending[] = {AbsTime::minimum(), Fixed(-1),   Fixed(-0.75), Fixed(-0.25),
                              Int128(),           Fixed(0.25), Fixed(0.75),  AbsTime::maximum()};
  for (const Int128& a : ascending) {
    for (const Int128& b : ascending) EXPECT_EQ(a <=> b, &a <=> &b);
  }
  EXPECT_GT(Fixed(-1).asUnsigned(), Fixed(1).asUnsigned());
}

TEST(Int128, ShiftsByAnyCount) {
  const Int128 start(0x80000000, 1, 0, 3);
  const struct {
    int32_t count;
    bool arithmetic;
    Int128 expected;
  } cases[] = {
      {0, true, start},
      {1, false, {0x40000000, 0, 0x80000000, 1}},
      {1, true, {0xC0000000, 0, 0x80000000, 1}},
      {64, true, {0xFFFFFFFF, 0xFFFFFFFF, 0x80000000, 1}},
      {127, false, kTiny},
      {128, false, {}},
      {128, true, -kTiny},
      {-63, true, {0x80000000, 1, 0x80000000, 0}},
      {-128, true, {}},
      {INT32_MIN, true, {}},
  };
  for (const auto& [count, arithmetic, expected] : cases) {
    Int128 value = start;
    value.shift(count, arithmetic);
    EXPECT_EQ(value, expected) << count;
  }
  EXPECT_EQ(Fixed(-3) << 2, Fixed(-12));
  EXPECT_EQ(Fixed(-3) >> 129, Fixed(-1.5));
}

TEST(Int128, MultipliesWithHalvesAwayFromZero) {
  EXPECT_EQ(Fixed(1.5) * Fixed(2), Fixed(3));
  EXPECT_EQ(Fixed(-1.5) * Fixed(-2.25), Fixed(3.375));
  EXPECT_EQ(kTiny * Fixed(0.5), kTiny);
  EXPECT_EQ(kTiny * Fixed(-0.5), -kTiny);
  EXPECT_EQ(kTiny * (Fixed(0.5) - kTiny), Int128());
  // (2 - e)^2 = 4 - 4e + e^2
  EXPECT_EQ(Int128::fromParts(1, kOnes) * Int128::fromParts(1, kOnes),
            Int128::fromParts(3, kOnes - 3));
  EXPECT_EQ(Fixed(0x1p40) * Fixed(0x1p24 + 1), Fixed(0x1p40));
}

TEST(Int128, DividesTowardZero) {
  constexpr Int128 kThird = Int128::fromParts(0, kOnes / 3);
  const struct {
    Int128 dividend, divisor, quotient, remainder;
  } cases[] = {
      {{}, Fixed(7), {}, {}},
      {Fixed(1), Fixed(3), kThird, kTiny},
      {Fixed(-1), Fixed(3), -kThird, -kTiny},
      {Fixed(1), Fixed(-3), -kThird, kTiny},
      {Fixed(-7.5), Fixed(-1.25), Fixed(6), {}},
      {Fixed(1), Fixed(1.5), kThird + kThird, kTiny},
      {Fixed(0x1p-40), Fixed(0x1p-60), Fixed(0x1p20), {}},
  };
  for (const auto& [dividend, divisor, quotient, remainder] : cases) {
    Int128 rest = Fixed(99);
    EXPECT_EQ(Int128::divide(dividend, divisor, &rest), quotient);
    EXPECT_EQ(rest, remainder);
  }
  // Doubling what remains of this one needs a 129th bit.
  EXPECT_EQ(UInt128::divide({kOnes - 1, kOnes}, {kOnes, kOnes}), (UInt128{kOnes, 0}));
  EXPECT_THROW(Int128::divide(Fixed(1), {}), InvalidArgument);
}

}  // namespace
}  // namespace kq::vel
