/*
 * Checks conversion between wide and narrow text, by a named code page or by plain byte values.
 * The name is looked up even when there is nothing to convert, so a bad one throws for an empty
 * text too.
 */
#include "kq/vel/osdep/CodePage.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

using test::ThrowsAt;

TEST(CodePage, RefusesUnknownNamesEvenForAnEmptyText) {
  EXPECT_EQ(_GetCodePageID(""), 0u);
  EXPECT_EQ(_GetCodePageID("US-ASCII"), 20127u);
  EXPECT_TRUE(ThrowsAt<InvalidLocale>("_GetCodePageID", 58, [] { WideToAnsi(u"", "UTF-8"); }));
  // Names are matched with their case: "US-ASCII" is known, "us-ascii" is not.
  EXPECT_TRUE(ThrowsAt<InvalidLocale>("_GetCodePageID", 58, [] { AnsiToWide("", "us-ascii"); }));
  // The byte functions refuse cp932, which WideToAnsi and AnsiToWide accept.
  EXPECT_TRUE(ThrowsAt<InvalidLocale>("WideToAnsi", 58, [] { WideToBytes(u"", "cp932"); }));
  EXPECT_TRUE(ThrowsAt<InvalidLocale>("AnsiToWide", 58, [] { BytesToWide("", "cp932"); }));
}

TEST(CodePage, ConvertsALongDoubleByteText) {
  std::u16string wide;
  std::string narrow;
  for (int i = 0; i < 300; ++i) {
    // The last character ends in 0x5C, the byte of a backslash, so bytes can't be converted one by
    // one.
    wide += u"a\u3042\u8868";
    narrow += "a\x82\xA0\x95\x5C";
  }
  EXPECT_EQ(WideToAnsi(wide, "cp932"), narrow);
  EXPECT_EQ(AnsiToWide(narrow, "cp932"), wide);
  EXPECT_EQ(WideToAnsi(u"a\u0E01b", "cp932"), "a?b");
}

TEST(CodePage, RefusesATextLongerThanTheSystemTakes) {
  // The length is refused before any of these characters is read.
  constexpr size_t kTooLong = size_t{INT32_MAX} + 1;
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 67, [] { WideToAnsi(WideView(u"", kTooLong)); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 67, [] { AnsiToWide(AnsiView("", kTooLong)); }));
}

TEST(CodePage, StopsAtTheNulOrTheMaximumLength) {
  const char unterminated[] = {'a', 'b'};
  EXPECT_EQ(AnsiToWide(unterminated, 2), u"ab");
  EXPECT_EQ(AnsiToWide("ab\0c", 4), u"ab");
  // A negative maximum gives an empty text.
  EXPECT_EQ(AnsiToWide("ab", -1), u"");
}

TEST(CodePage, MapsBytesToUnitsOfTheSameValue) {
  EXPECT_EQ(WideToBytes(u"a\u00FF\u0100"), "a\xFF?");
  // Bytes from 0x80 on pass through, although US-ASCII defines none of them.
  EXPECT_EQ(BytesToWide("a\x80\xFF", "US-ASCII"), u"a\x80\xFF");
}

}  // namespace
}  // namespace kq::vel::osdep
