/*
 * Checks integer-to-text conversion: base ten prints a minus sign, while base 16 shows a negative
 * value's two's complement bits at the width of its own type, so an int16_t of -1 gives four
 * digits.
 */
#include "kq/vel/osdep/IntegerToString.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

// Digits past 9 continue with capital letters. 255 in base 36 is 7 * 36 + 3, hence "73".
TEST(IntegerToString, PrintsASignOnlyInBaseTen) {
  const std::pair<WideString, std::u16string> cases[] = {
      {IntegerToString(0u, 2), u"0"},
      {IntegerToString(uint8_t{255}, 36), u"73"},
      {IntegerToString(UINT64_MAX, 2), std::u16string(64, u'1')},
      {IntegerToString(-42, 10), u"-42"},
      {IntegerToString(-42, 16), u"FFFFFFD6"},
      {IntegerToString(int8_t{-128}, 10), u"-128"},
      {IntegerToString(int16_t{-1}, 16), u"FFFF"},
      {IntegerToString(INT64_MIN, 10), u"-9223372036854775808"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text.view(), expected);
}

// The smallest and largest usable bases are 2 and 36.
TEST(IntegerToString, RefusesBadBases) {
  EXPECT_TRUE(
      test::ThrowsAt<UnableToConvert>("IntegerToString", 53, [] { IntegerToString(1, 0); }));
  EXPECT_TRUE(
      test::ThrowsAt<UnableToConvert>("IntegerToString", 33, [] { IntegerToString(1, 1); }));
  EXPECT_TRUE(
      test::ThrowsAt<UnableToConvert>("IntegerToString", 33, [] { IntegerToString(1, 37); }));
}

}  // namespace
}  // namespace kq::vel::osdep
