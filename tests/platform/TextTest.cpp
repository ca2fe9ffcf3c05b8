#include "platform/Text.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "support/AnsiLetters.h"
#include "support/System.h"

namespace kq::platform {
namespace {

std::string Narrow(const std::u16string& text) {
  char out[32];
  return std::string(out, WideToCodePage(kCodePageUtf8, text.data(), text.size(), out, 32));
}

std::u16string Widen(const std::string& text) {
  char16_t out[32];
  return std::u16string(out, CodePageToWide(kCodePageUtf8, text.data(), text.size(), out, 32));
}

TEST(PlatformText, ConvertsStandardUtf8AndReplacesWhatIsMalformed) {
  const std::u16string wide = u"a\u00E9\u20AC\U0001F600\U0010FFFF";
  const std::string narrow = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
  EXPECT_EQ(Narrow(wide), narrow);
  EXPECT_EQ(Widen(narrow), wide);
  EXPECT_EQ(Narrow(u"\xD800z"), "\xEF\xBF\xBDz");
  EXPECT_EQ(Widen("\xC0\xAFz\xE2"), u"\uFFFD\uFFFDz\uFFFD");
}

TEST(PlatformText, ReportsWhyAConversionFails) {
  char out[2];
  EXPECT_EQ(WideToCodePage(kCodePageAnsi, u"abc", 3, out, 2), 0);
  EXPECT_EQ(LastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(WideToCodePage(12345, u"a", 1, out, 2), 0);
  EXPECT_EQ(LastError(), kErrorInvalidParameter);
}

TEST(PlatformText, StepsBackOverAWholeCharacter) {
  const std::u16string wide = u"a" + test::LettersOfAnsiCodePage().lower + u"b";
  char narrow[16];
  const int32_t length =
      WideToCodePage(kCodePageAnsi, wide.data(), int32_t(wide.size()), narrow, sizeof narrow);
  ASSERT_GE(length, 3);
  const char* letter = PreviousCharacter(narrow, narrow + length - 1);
  EXPECT_EQ(
      CodePageToWide(kCodePageAnsi, letter, int32_t(narrow + length - 1 - letter), nullptr, 0), 1);
  EXPECT_EQ(PreviousCharacter(narrow, letter), narrow);
  EXPECT_EQ(PreviousCharacter(narrow, narrow), narrow);
  if (test::IsWindows()) return;

  // Bytes that begin no character of UTF-8 are characters of their own.
  for (const std::string bytes : {"\x80\x80", "\xC3\xA9\xA9", "a\xE2\x82"}) {
    EXPECT_EQ(PreviousCharacter(bytes.data(), bytes.data() + bytes.size()),
              bytes.data() + bytes.size() - 1);
  }
  const std::string longest = "a\xF0\x9F\x98\x80";
  EXPECT_EQ(PreviousCharacter(longest.data(), longest.data() + longest.size()), longest.data() + 1);
}

TEST(PlatformText, ComparesInTheLocaleThatTheLibraryHasAlwaysPassed) {
  EXPECT_EQ(kCompareLocale, 0x400u);
}

}  // namespace
}  // namespace kq::platform
