/*
 * Checks character classes and case conversion under a named locale, for narrow and wide
 * characters, and the refusal of an unknown name.
 */
#include "kq/vel/osdep/CharacterAttributes.h"

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

TEST(CharacterAttributes, ClassifiesAndConvertsBothWidths) {
  const CharacterAttributes attributes("C");
  EXPECT_TRUE(attributes.isAlpha('q') && attributes.isAlpha(u'Q') && attributes.isXDigit(u'f'));
  // Cut to a byte, U+0131 would be 0x31, the digit 1, and U+4E41 below would be 0x41, the letter
  // A.
  EXPECT_FALSE(attributes.isAlpha('1') || attributes.isAlpha('\xE9') ||
               attributes.isDigit(u'\u0131'));
  EXPECT_EQ(attributes.toLower(u'Q'), u'q');
  EXPECT_EQ(attributes.toUpper('q'), 'Q');
  EXPECT_EQ(attributes.toLower(u'\u4E41'), u'\u4E41');
}

TEST(CharacterAttributes, RefusesAnUnknownLocale) {
  EXPECT_TRUE(test::ThrowsAt<InvalidArgument2>(
      "CharacterAttributes", 51, [] { return CharacterAttributes("no such locale"); }));
}

}  // namespace
}  // namespace kq::vel::osdep
