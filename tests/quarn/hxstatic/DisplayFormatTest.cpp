#include "quarn/hxstatic/DisplayFormat.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kStars = "***************";
// 2000-01-02 03:04:05.678
constexpr double kMoment = 36527 + 11045.678 / 86400;

std::string Shown(double value, uint32_t format, uint32_t size = 32) {
  std::vector<char> buffer(size, '?');
  const int32_t result = FormatDisplayValue(value, format, buffer.data(), size);
  std::string text = buffer.data();
  const auto length = static_cast<int32_t>(text.size());
  EXPECT_EQ(result, text.starts_with('*') ? -length : length) << text;
  return text;
}

struct Case {
  uint32_t format;
  double value;
  std::string_view text;
};

void ExpectShown(std::initializer_list<Case> cases) {
  for (const auto& [format, value, text] : cases) EXPECT_EQ(Shown(value, format), text) << format;
}

TEST(DisplayFormat, ShowsNumbers) {
  ExpectShown({
      {0, 1.5, "1.5"},
      {0, 1e20, "1E+20"},
      {0, 0.000012, "1.2E-5"},
      {0, 1.5e100, "1.5E+100"},
      {0, 123456789, "1.23457E+8"},
      {74, 100000, "100000"},
      {1, -2.6, "-3"},
      {9, 0.5, "0.50000000"},
      {3, 1e300, "1E+300"},
      {10, 1, "1E+0"},
      {12, 12345, "1.23E+4"},
      {18, -0.5, "-5.00000000E-1"},
      {19, 123, "123"},
      {25, -42, "-0000042"},
      {28, 0.0625, "1.50"},
      {29, 0.5, "720"},
      {33, -1, "-86400.0"},
      {32, 1e300, kStars},
      {57, 255.9, "0xFF"},
      {59, 10, "0x000A"},
      {63, -1, "0xFFFFFFFF"},
      {56, 3e9, "0xB2D05E00"},
      {56, 5e9, kStars},
      {56, NAN, kStars},
      {0, -NAN, "NAN"},
      {12, -INFINITY, "-INF"},
      {25, INFINITY, "INF"},
  });
}

TEST(DisplayFormat, ShowsElapsedTimes) {
  ExpectShown({
      {35, 0.25, "06:00"},
      {36, 1.5, "36:00:00"},
      {37, kMoment - 36526, "27:04:05.6"},
      {39, 0.007 / 86400, "00:00:00.007"},
      {40, 1.0 / 24, "60:00"},
      {42, kMoment - 36526, "1624:05.67"},
      {36, -1.5, "-36:00:00"},
      {40, 2e9, "2880000000000:00"},
      {36, 2147483647, kStars},
      {36, NAN, kStars},
  });
}

TEST(DisplayFormat, EachDateFormatShowsWhatItsNameSays) {
  const std::pair<std::string_view, std::string_view> fields[] = {
      {"hh:mm", "03:04"}, {"ss.s", "05.6"}, {"ss", "05"}, {"yyyy", "2000"},
      {"yy", "00"},       {"mm", "01"},     {"dd", "02"}};
  for (uint32_t format = 44; format < 74; format = format == 55 ? 64 : format + 1) {
    char name[32];
    GetDisplayFormatName(format, name, sizeof name);
    std::string expected = name;
    for (const auto& [field, digits] : fields) {
      if (const size_t at = expected.find(field); at != std::string::npos)
        expected.replace(at, field.size(), digits);
    }
    EXPECT_EQ(Shown(kMoment, format), expected);
  }
}

TEST(DisplayFormat, DatesCarryIntoTheNextDayAndEndWithTheCalendar) {
  ExpectShown({
      {72, 36526 - 1e-9, "2000-01-01 00:00:00"},
      {45, 1 - 1e-9, "00:00:00"},
      {36, 1 - 1e-9, "24:00:00"},
      {70, 65535.5, "2079-06-04"},
      {70, 65536 - 1e-9, kStars},
      {70, -1, kStars},
      {44, 70000.5, "12:00"},
      {44, INFINITY, kStars},
  });
}

TEST(DisplayFormat, SmallBufferGetsTheGeneralFormOrStars) {
  EXPECT_EQ(Shown(1.5, 4, 6), "1.500");
  EXPECT_EQ(Shown(1.5, 4, 5), "1.5");
  EXPECT_EQ(Shown(1.5, 4, 3), "**");
  EXPECT_EQ(Shown(1.5, 28, 5), "****");
  EXPECT_EQ(Shown(1.5, 0, 1), "");
  EXPECT_EQ(FormatDisplayValue(1.5, 0, nullptr, 32), 0);
}

// The fit is that of the text as the runtime prints it, whose exponent has three digits; only the
// text that fits drops the exponent's leading zeros.
TEST(DisplayFormat, FitsTheExponentBeforeItsZerosAreDropped) {
  EXPECT_EQ(Shown(29917.417, 10, 7), "3E+4");
  EXPECT_EQ(Shown(29917.417, 10, 6), "*****");
  EXPECT_EQ(Shown(29917.417, 10, 5), "****");
  EXPECT_EQ(Shown(0.000012, 0, 9), "1.2E-5");
  EXPECT_EQ(Shown(0.000012, 0, 8), "*******");
  EXPECT_EQ(Shown(1e20, 2, 7), "1E+20");
  EXPECT_EQ(Shown(1e20, 2, 6), "*****");
  EXPECT_EQ(Shown(1.5e100, 0, 9), "1.5E+100");
}

TEST(DisplayFormat, TextGrowsUntilItFitsOrCanNeverFit) {
  kq::vel::AnsiString text;
  EXPECT_EQ(FormatDisplayText(-0x1p1000, 28, text), 307);
  EXPECT_TRUE(text.view().starts_with("-2571620657") && text.view().ends_with(".00"));
  EXPECT_EQ(FormatDisplayText(3e9, 36, text), -15);
  EXPECT_EQ(text.view(), kStars);
}

TEST(DisplayFormat, DateTimeTextIsCutToItsBuffer) {
  constexpr uint64_t kNoon = 36526 * 86'400'000'000'000 + 43'200'000'000'000;
  char16_t text[40];
  EXPECT_EQ(FormatDateTimeText(kNoon, 72, text, 40), 31);
  EXPECT_EQ(std::u16string_view(text), u"2000-01-01 12:00:00");
  EXPECT_EQ(FormatDateTimeText(kNoon, 72, text, 5), 4);
  EXPECT_EQ(std::u16string_view(text), u"2000");
}

TEST(DisplayFormat, NamesAreUniqueAndExact) {
  char name[32];
  uint16_t found = 0;
  for (uint32_t format = 0; format < kDisplayFormatCount; ++format) {
    GetDisplayFormatName(format, name, sizeof name);
    EXPECT_TRUE(FindDisplayFormat(name, found) && found == format) << name;
  }
  EXPECT_TRUE(FindDisplayFormat("dd/mm/yy", found) && found == 53);
  EXPECT_FALSE(FindDisplayFormat("general", found));
  GetDisplayFormatName(74, name, 4);
  EXPECT_STREQ(name, "Gen");
}

TEST(DisplayFormat, ListOfDateFormatsRecordsTheirPositions) {
  EXPECT_EQ(DateFormatPosition(64), 0);
  EXPECT_EQ(AddDateFormatsToComboBox({}), 22);
  for (const auto& [format, position] : {std::pair(45, 1), {55, 11}, {56, 0}, {64, 12}, {73, 21}})
    EXPECT_EQ(DateFormatPosition(format), position);
  EXPECT_EQ(DateFormatPosition(1000), 0);
}

}  // namespace
