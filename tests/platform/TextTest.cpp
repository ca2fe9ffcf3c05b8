#include "platform/Text.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Errors.h"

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

}  // namespace
}  // namespace kq::platform
