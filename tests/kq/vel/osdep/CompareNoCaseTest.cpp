/*
 * Checks that texts compare without regard to case, and in the same order by three routes: the
 * direct comparison, the one with an OSVersion given, and the comparison of NoCaseKey results.
 * CompareNoCase reports -1, 0 or 1, whereas CompareUnitsNoCase goes unit by unit and can return a
 * difference of lengths.
 */
#include "kq/vel/osdep/CompareNoCase.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/StringBase.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/OSVersion.h"
#include "support/AnsiLetters.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

using test::ThrowsAt;

// Brings row distances and key comparisons down to -1, 0 or 1, the values expected of
// CompareNoCase.
int Sign(int number) { return (number > 0) - (number < 0); }

TEST(CompareNoCase, OrdersTextsAndTheirKeysAlikeOnEverySystem) {
  // The texts of a row are equal, and come before those of the next.
  const std::vector<std::vector<WideView>> rows = {
      {WideView(), u""},
      {u"_"},
      {u"ab", u"AB"},
      {u"abc", u"aBC"},
      {u"ABD"},
      {u"ete"},
      {u"\u00E9t\u00E9", u"\u00C9T\u00C9"},
      {u"\u0142", u"\u0141"},
      {u"\u03C3\u03B1\u03C3", u"\u03A3\u0391\u03A3"},
      {u"\u0436", u"\u0416"},
  };
  // Pairs are taken in both directions, so swapping the texts must turn the sign. Rows 2 and 4
  // give Sign(2 - 4) = -1, "ab" before "ABD".
  for (int i = 0; i < std::ssize(rows); ++i) {
    for (int j = 0; j < std::ssize(rows); ++j) {
      SCOPED_TRACE(testing::Message() << "rows " << i << " and " << j);
      // The first text of one row meets the last of the other, so that equal rows compare two
      // spellings where they have them.
      const WideView a = rows[i].front();
      const WideView b = rows[j].back();
      EXPECT_EQ(CompareNoCase(a, b), Sign(i - j));
      EXPECT_EQ(CompareNoCase(a, b, OSVersion{5, 0}), Sign(i - j));
      EXPECT_EQ(Sign(NoCaseKey(a).compare(NoCaseKey(b))), Sign(i - j));
    }
  }
}

TEST(CompareNoCase, ComparesNarrowTexts) {
  // In the ANSI code page, which on Windows may take two bytes for a letter.
  const auto& letters = test::LettersOfAnsiCodePage();
  const AnsiString lower(WideString(letters.lower));
  const AnsiString upper(WideString(letters.upper));
  const AnsiString later(WideString(letters.later));
  // A null pointer comes before "a".
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {{"abc", "ABD", -1},
               {"abc", "ABC", 0},
               {"abc", "AB", 1},
               {nullptr, "a", -1},
               {lower.c_str(), later.c_str(), -1},
               {upper.c_str(), lower.c_str(), 0},
               {later.c_str(), upper.c_str(), 1}};
  for (const auto& [a, b, order] : cases) {
    EXPECT_EQ(CompareNoCase(a, b), order) << b;
    EXPECT_EQ(CompareNoCase(AnsiView(a), AnsiView(b), OSVersion{5, 0}), order) << b;
  }
}

TEST(CompareNoCase, RefusesATextLongerThanTheSystemTakes) {
  // The length is refused before any of these characters is read.
  constexpr size_t kTooLong = size_t{INT32_MAX} + 1;
  const WideView wide(u"", kTooLong);
  const AnsiView narrow("", kTooLong);
  // Either side may be the long one, and the key is held to the same limit.
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 67, [&] { CompareNoCase(u"a", wide); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 67, [&] { CompareNoCase(narrow, "a"); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("NumericCast", 67, [&] { NoCaseKey(wide); }));
}

TEST(CompareUnitsNoCase, GivesTheDifferenceOfLengthsForAPrefix) {
  // The texts agree as far as "aB" goes, which leaves 2 - 4 = -2.
  EXPECT_EQ(CompareUnitsNoCase(u"aB", u"Abcd"), -2);
  EXPECT_EQ(CompareUnitsNoCase("aBc", "Ab"), 1);
  // The first differing unit decides, so the greater length of "az" doesn't count.
  EXPECT_LT(CompareUnitsNoCase(u"az", u"B"), 0);
}

}  // namespace
}  // namespace kq::vel::osdep
