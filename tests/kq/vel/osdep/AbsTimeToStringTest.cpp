/*
 * Checks the formatting of an AbsTime as text, from the locale's picture strings to the finished
 * result. ConvertLocalePicture turns a picture into a strftime-like pattern, InsertFractionDigits
 * puts rounded digits behind the seconds, and AbsTimeToString joins date, time and suffix. Many
 * cases start from one fixed moment, and Plain replaces the locale's decimal separator so that the
 * expected fractions don't depend on it.
 */
#include "kq/vel/osdep/AbsTimeToString.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/TimeConversion.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

using test::ThrowsAt;

constexpr ZoneMode kZoneModes[] = {ZoneMode::Utc, ZoneMode::Local, ZoneMode::LocalByFileTime};

// 2024-02-09 07:04:56 UTC.
AbsTime Morning() { return TimeTToAbsTime(1'707'462'296); }

// With a full stop for the decimal separator, whatever the locale.
std::string Plain(const WideString& text) {
  std::string plain(AnsiString(text).view());
  std::ranges::replace(plain, AnsiString(GetDecimalSeparator()).front(), '.');
  return plain;
}

TEST(AbsTimeToString, ConvertsPicturesToPatterns) {
  // Runs without a meaning, such as "yyy" or "hhh", vanish. Quoted text is copied without its
  // quotes, and a "%" is doubled inside and outside them so that formatting doesn't take it for a
  // conversion.
  const std::pair<std::string, std::u16string_view> cases[] = {
      {"h:mm:ss tt", u"%#I:%M:%S %p"},
      {"dd.MM.yyyy", u"%d.%m.%Y"},
      {"dddd, d MMMM yy gg", u"%A, %#d %B %y "},
      {"ddd MMM M y HH H hh m s t", u"%a %b %#m %#y %H %#H %I %#M %#S %p"},
      {"yyy|ddddd|hhh", u"||"},
      {"'at' h", u"at %#I"},
      {"H''H 'hours", u"%#H%#H hours"},
      {"s% '%d'", u"%#S%% %%d"},
      {"'", u""},
      {"", u""},
  };
  // The length passed counts the terminating NUL, hence the + 1.
  for (const auto& [picture, pattern] : cases)
    EXPECT_EQ(ConvertLocalePicture(picture.c_str(), picture.size() + 1).view(), pattern) << picture;
}

TEST(AbsTimeToString, JoinsDateTimeAndSuffix) {
  const auto text = [](const char16_t* date, const char16_t* time, bool timeFirst) {
    // 0.0625 is 6.25 hundredths, which gives .06 with two digits.
    const AbsTime t = Morning() + AbsTime(0.0625);
    return Plain(AbsTimeToString(t, date, time, 2, ZoneMode::Utc, timeFirst, u"Z"));
  };
  EXPECT_EQ(text(u"%Y-%m-%d", u"%H:%M:%S", false), "2024-02-09 07:04:56.06 Z");
  EXPECT_EQ(text(u"%#m/%#d/%y", u"%#I:%#M %p", true), "7:4 AM Z 2/9/24");
  // An empty time leaves out the space and the suffix, and the "%S" of a date gets no fraction.
  EXPECT_EQ(text(u"%a %b %S", u"", false), "Fri Feb 56");
  // Both real "%S" get the digits, while "%%S" is an escaped percent sign followed by a letter.
  EXPECT_EQ(text(u"", u"%#S %%S %S", false), "56.06 %S 56.06 Z");
  EXPECT_EQ(text(u"", u"", false), "");
}

// Only the conversions of the table in the header are conversions; any other "%" stands for
// itself, also where one system's strftime would know more.
TEST(AbsTimeToString, CopiesWhatIsNoConversionAsItStands) {
  // In the last row, 9 February is day 31 + 9 = 040. The year began on a Monday, so the Monday
  // weeks of %W already count 06 while the Sunday weeks of %U count 05.
  const std::pair<std::u16string_view, std::string_view> cases[] = {
      {u"%S%", "56%"},
      {u"%S%#", "56%#"},
      {u"%q%#q %S", "%q%#q 56"},
      {u"%%%H%%", "%07%"},
      {u"%e %F %T %k %Ey %-S", "%e %F %T %k %Ey %-S"},
      {u"%a %A %b %B %d %#d %H %I %j %m %M %p %S %U %w %W %y %Y",
       "Fri Friday Feb February 09 9 07 07 040 02 04 AM 56 05 5 06 24 2024"},
  };
  for (const auto& [pattern, text] : cases) {
    EXPECT_EQ(Plain(AbsTimeToString(Morning(), u"", WideString(pattern).c_str(), 0, ZoneMode::Utc)),
              text)
        << AnsiString(WideString(pattern)).view();
  }
  // The others give texts that depend on the system, but convert on each.
  for (const char16_t letter : std::u16string_view(u"cxXzZ")) {
    const char16_t pattern[] = {u'%', letter, u'\0'};
    EXPECT_EQ(AbsTimeToString(Morning(), u"", pattern, 0, ZoneMode::Utc).find(u'%'),
              WideString::npos)
        << AnsiString(WideString(pattern)).view();
  }
}

TEST(AbsTimeToString, FractionCarriesExactlyOnce) {
  // To three digits 0.9994 gives .999, while 0.9996 rounds to 1.000 and has to move the seconds
  // from 56 to 57. The two fractions closest to 1 lie within 100 ns, one FILETIME tick, of the
  // next second; if a time conversion rounded them up as well, a second carry would give 58.
  const struct {
    AbsTime fraction;
    uint32_t digits;
    const char* expected;
  } cases[] = {
      {AbsTime(0.9994), 3, "56.999"},     {AbsTime(0.9996), 3, "57.000"},
      {AbsTime(0.99999996), 3, "57.000"}, {AbsTime::fromParts(0, UINT64_MAX), 3, "57.000"},
      {AbsTime(0.94), 1, "56.9"},         {AbsTime(0.96), 1, "57.0"},
  };
  // A hundred days before the epoch plus 56 seconds: the count of seconds is negative, yet the
  // clock shows 56 as it does for Morning().
  const AbsTime before1904(-100 * 86400 + 56);
  for (const auto& [fraction, digits, expected] : cases) {
    for (const AbsTime second : {Morning(), before1904}) {
      for (const ZoneMode zone : kZoneModes)
        EXPECT_EQ(Plain(AbsTimeToString(second + fraction, u"", u"%S", digits, zone)), expected);
    }
  }
  const AbsTime late = Morning() + AbsTime(0.9996);
  // Without digits the local conversion rounds up here, while the UTC one cuts the fraction off.
  EXPECT_EQ(Plain(AbsTimeToString(late, u"", u"%S", 0, ZoneMode::Local)), "57");
  EXPECT_EQ(Plain(AbsTimeToString(late, u"", u"%S", 0, ZoneMode::Utc)), "56");
  // Leaving out the number of digits gives three.
  EXPECT_EQ(Plain(AbsTimeToString(TimeTToAbsTime(-1) + AbsTime(0.5), u"", u"%S")), "59.500");
}

TEST(AbsTimeToString, InsertsUpToNineFractionDigits) {
  const auto inserted = [](uint32_t digits) {
    WideString pattern = u"%S";
    AbsTime t(0.0625);
    InsertFractionDigits(pattern, t, digits);
    return Plain(pattern);
  };
  // 0.0625 is 62.5 thousandths, and the half is rounded up to 063.
  EXPECT_EQ(inserted(3), "%S.063");
  EXPECT_EQ(inserted(9), "%S.062500000");
  EXPECT_THROW(inserted(10), OutOfRange);
}

TEST(AbsTimeToString, TakesMissingPatternsFromTheLocale) {
  // Null patterns select those of the locale, whose order and separators vary, so the test looks
  // for single parts.
  const WideString text =
      AbsTimeToString(Morning() + AbsTime(0.125), nullptr, nullptr, 3, ZoneMode::Utc);
  for (const char* part : {"24", "9", "7", "04", "56.125"})
    EXPECT_NE(Plain(text).find(part), std::string::npos) << Plain(text);
}

// In ticks of 100 ns, 2^57 seconds are 2^57 * 10^7 = 78125 * 2^64, which leaves 0 in 64 bits. The
// range must be checked apart from that product, or the time would pass for the epoch itself.
TEST(AbsTimeToString, NoTimeIsEmptyAndOthersBeyondTheCalendarThrow) {
  // The ticks of the second one wrap round to a day in 1904.
  for (const AbsTime t : {AbsTime::maximum(), AbsTime(0x1p57)}) {
    for (const ZoneMode zone : kZoneModes) {
      for (const uint32_t digits : {0, 3}) {
        EXPECT_TRUE(ThrowsAt<OutOfRange>(
            "AbsTimeToString", 245, [&] { AbsTimeToString(t, nullptr, nullptr, digits, zone); }));
      }
    }
  }
  EXPECT_THROW(AbsTimeToString(AbsTime(-0x1p57)), OutOfRange);
  EXPECT_TRUE(AbsTimeToString(AbsTime::minimum()).empty());
}

TEST(AbsTimeToString, RefusesTooManyDigitsAndTooLongTexts) {
  // The minimum alone would give an empty text, so the digits have to be checked first.
  EXPECT_TRUE(ThrowsAt<InvalidArgument>("AbsTimeToString", 574,
                                        [] { AbsTimeToString(AbsTime::minimum(), u"", u"", 4); }));
  EXPECT_EQ(AbsTimeToString(Morning(), std::u16string(511, u'x').c_str(), u"").length(), 511U);
  EXPECT_THROW(AbsTimeToString(Morning(), std::u16string(512, u'x').c_str(), u""), BufferOverflow);
  // The separating space counts too: 509 + 1 + 1 = 511 is the longest text accepted.
  EXPECT_EQ(AbsTimeToString(Morning(), std::u16string(509, u'x').c_str(), u"%").length(), 511U);
  EXPECT_THROW(AbsTimeToString(Morning(), std::u16string(510, u'x').c_str(), u"%"), BufferOverflow);
}

}  // namespace
}  // namespace kq::vel::osdep
