#include "kq/vel/osdep/FormatWide.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel::osdep {
namespace {

template <class... Arguments>
std::u16string Format(const char16_t* format, const Arguments&... arguments) {
  char16_t buffer[64];
  return {buffer, FormatWide(buffer, format, arguments...)};
}

TEST(FormatWide, FormatsLikePrintfWithWideTexts) {
  EXPECT_EQ(Format(u"%s %s", u"\u20AC", WideString(u"engine")), u"\u20AC engine");
  EXPECT_EQ(Format(u"%%.%df", 3), u"%.3f");
  EXPECT_EQ(Format(u"%03d|%x|%I64u|%+.2f", -7, -1, UINT64_MAX, 1.5),
            u"-07|ffffffff|18446744073709551615|+1.50");
  EXPECT_EQ(Format(u"%-4.2ls|%*c", u"abc", 3, u'\u20AC'), u"ab  |  \u20AC");
}

TEST(FormatWide, CutsWhatDoesNotFit) {
  char16_t buffer[] = u"......";
  EXPECT_EQ(FormatWide(std::span(buffer, 4), u"%d", 123456), 3u);
  EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"123\0.", 5));
}

TEST(FormatWide, RefusesAFormatThatDoesNotMatchItsArguments) {
  for (const char16_t* format : {u"%s", u"%d %d", u"%n", u"%"})
    EXPECT_THROW(Format(format, 1), InvalidArgument);
}

}  // namespace
}  // namespace kq::vel::osdep
