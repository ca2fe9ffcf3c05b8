#include "quarn/hxstatic/DisplayParsers.h"

#include <cmath>
#include <ctime>

#include <gtest/gtest.h>

#include "quarn/hxstatic/DayNumber.h"

namespace {

constexpr uint32_t kMonthFirst = 48;
constexpr uint32_t kDayFirst = 53;
constexpr uint32_t kYearFirst = 70;
constexpr double kSecond = 1.0 / 86400;
constexpr double kNewYear2000 = 36526;

template <class Parser>
void ExpectParsed(Parser parse, std::initializer_list<std::pair<const char*, double>> accepted,
                  std::initializer_list<const char*> refused) {
  for (const auto& [text, expected] : accepted) {
    double value = -7;
    EXPECT_TRUE(parse(text, value)) << text;
    EXPECT_DOUBLE_EQ(value, expected) << text;
  }
  for (const char* text : refused) {
    double value = -7;
    EXPECT_FALSE(parse(text, value)) << text;
    EXPECT_EQ(value, -7) << text;
  }
}

auto DateParser(uint32_t format, uint16_t currentYear = 2020) {
  return
      [=](const char* text, double& day) { return ParseDateText(text, day, format, currentYear); };
}

TEST(DisplayParsers, Numbers) {
  ExpectParsed([](const char* text, double& number) { return ParseNumberText(text, number); },
               {{"12", 12},
                {" -1.5e2 ", -150},
                {"+007.", 7},
                {".5", 0.5},
                {"25E-2", 0.25},
                {"0", 0},
                {"0x1F", 31},
                {"00Xe0b", 0xE0B},
                {"0e999", 0},
                {"1e65536", INFINITY}},
               {"", " ", "1e", "1e+", "e1", "-", ".", "0.", "0 ", "- 1", "1 2", "1,5", "0x", "0x1 ",
                "-0x1F", "1x1", "1F", "\xB2"});
}

TEST(DisplayParsers, Durations) {
  ExpectParsed(ParseDurationText,
               {{"90", 90 * kSecond},
                {"1.5", 1.5 * kSecond},
                {" 1:30 ", 90 * kSecond},
                {"90:00", 1.0 / 16},
                {"48:00:00", 2},
                {"2:12:00:00.5", 2.5 + kSecond / 2},
                {"1::", 1.0 / 24},
                {"", 0},
                {"  ", 0}},
               {"1:60", "1:60:00", "1:24:00:00", "1:2:3:4:5", ":", ".", "1.5:0", "1 :0", "-1"});
}

TEST(DisplayParsers, TimesOfDay) {
  ExpectParsed(ParseTimeOfDayText,
               {{"12:30", 12.5 / 24}, {" 23:59:59 ", 1 - kSecond}, {":45", 1.0 / 32}},
               {"", "12", ":", "24:00", "0:60", "0:0:60", "1:2:3:4", "1:2:3.5", "65536:00"});
}

TEST(DisplayParsers, DatesFollowTheOrderOfTheirFormat) {
  ExpectParsed(DateParser(kMonthFirst),
               {{" 1/2/2000", 36527},
                {"2/29/2000", 36585},
                {"1/2/2000 12:00", 36527.5},
                {"2000-01-02", 36527},
                {"3/1/1900", 61},
                {"12/31/2078", 65380}},
               {"", "12", "/1/2", "2/30/2000", "2/29/2001", "13/1/2000", "0/1/2000", "1/0/2000",
                "1/2/2079", "1/2/1899", "1/2/100", "1/2/67536", "1/2-2000", "1-2-2000", "1/2/3/4",
                "1/2/2000 ", "1/2/2000 24:00"});
  ExpectParsed(DateParser(kDayFirst), {{"13/1/2000", 36538}}, {"1/13/2000", "2000-01-02"});
  ExpectParsed(DateParser(kYearFirst), {{"2000-01-02", 36527}, {"0/1/2 6:00", 36527.25}},
               {"1/2", "-01-02", "1/2/2000"});
}

TEST(DisplayParsers, ShortYearsLieAroundTheCurrentOne) {
  const auto newYear = [](uint16_t year) { return DateToDayNumber(1, 1, year); };
  ExpectParsed(DateParser(kMonthFirst, 2020),
               {{"1/1", newYear(2020)}, {"1/1/69", newYear(2069)}, {"1/1/70", newYear(1970)}}, {});
  ExpectParsed(DateParser(kMonthFirst, 2040), {{"1/1/78", newYear(2078)}}, {"1/1/79", "1/1/89"});

  const std::time_t before = std::time(nullptr);
  double day = 0;
  ASSERT_TRUE(ParseDateText("7/1", day, kMonthFirst));
  const double today = 25569 + static_cast<double>(before) * kSecond;
  EXPECT_NEAR(day, today, 190);
}

TEST(DisplayParsers, ValueIsANumberElseADurationElseADate) {
  ExpectParsed(
      [](const char* text, double& value) { return ParseValueText(text, value, kDayFirst); },
      {{"90", 90}, {"1:30", 90 * kSecond}, {"2/1/2000", kNewYear2000 + 1}}, {"", "soon"});
}

TEST(DisplayParsers, NanosecondsKeepEveryWholeSecond) {
  constexpr uint64_t kBillion = 1'000'000'000;
  uint64_t count = 0;
  for (uint64_t seconds = 0; seconds < 200; ++seconds) {
    ASSERT_TRUE(ParseDurationOrDateToNanoseconds(std::to_string(seconds).c_str(), count));
    EXPECT_EQ(count, seconds * kBillion);
  }
  ASSERT_TRUE(ParseDurationOrDateToNanoseconds("1:01.999", count));
  EXPECT_EQ(count, 61 * kBillion);
  ASSERT_TRUE(ParseDurationOrDateToNanoseconds(u"1/1/2000 0:00:11", count));
  EXPECT_EQ(count, (uint64_t{36526} * 86400 + 11) * kBillion);
  EXPECT_TRUE(ParseDurationOrDateToNanoseconds("18446744073", count));
  EXPECT_FALSE(ParseDurationOrDateToNanoseconds("18446744074", count));
}

TEST(DisplayParsers, WideTextsReadLikeNarrowOnes) {
  double value = 0;
  EXPECT_TRUE(ParseNumberText(u"-2.5", value) && value == -2.5);
  EXPECT_TRUE(ParseDurationOrDateText(u"1/1/2000", value) && value == kNewYear2000);
  EXPECT_FALSE(ParseNumberText(u"1\u4E31", value));
}

TEST(DisplayParsers, BooleanWordsInAnyCase) {
  bool value = false;
  for (const char* word : {"On", "YES", "y", "True", "T", "It Just Works", "unbelievable!"})
    EXPECT_TRUE(ParseBoolText(word, value = false) && value) << word;
  for (const char16_t* word : {u"OFF", u"no", u"N", u"false", u"Nil", u"Yeah, right"})
    EXPECT_TRUE(ParseBoolText(word, value = true) && !value);
  for (const char* text : {"maybe", "f", "1", " yes", "", static_cast<const char*>(nullptr)})
    EXPECT_FALSE(ParseBoolText(text, value));
}

}  // namespace
