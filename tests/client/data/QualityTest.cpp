/*
 * Checks the quality, server error and timestamp that can come with a received value, and then the
 * functions that judge, describe or break down such numbers without a handle. Outputs are preset
 * to markers, such as 2 for usable and 9 for the date fields, so that one left alone can be told
 * from one written.
 */
#include <array>
#include <tuple>

#include "client/data/DataTest.h"

namespace kq::test {
namespace {

using DataQualityAndTime = DataTest;

// Added to a time's own ticks, of which there are 10,000,000 in a second.
constexpr uint64_t kTicksTo1904 = 95'616'288'000'000'000;

TEST_F(DataQualityAndTime, EachItemSaysWhetherItCameWithTheValue) {
  // Just short of 1.5 s, so that it must be rounded up.
  const auto time = vel::AbsTime::fromParts(1, (uint64_t{1} << 63) - 1);
  for (const uint32_t present : {Present::Quality, Present::ServerError, Present::Timestamp}) {
    QRBData data = received(present, nullptr, QRBQualityNetworkBuffersFull, 9, &time);
    const auto resultFor = [&](uint32_t item) {
      return item == present ? QRBSuccess : QRBNotPresent;
    };
    QRBQuality quality = 1;
    uint32_t serverError = 1;
    uint64_t ticks = 0;
    EXPECT_EQ(QRBGetDataQuality(data, &quality), resultFor(Present::Quality));
    EXPECT_EQ(QRBGetDataServerError(data, &serverError), resultFor(Present::ServerError));
    EXPECT_EQ(QRBGetDataUTCTimestamp(data, &ticks), resultFor(Present::Timestamp));
    // An absent item is still written, as 0, rather than left at its preset 1.
    EXPECT_EQ(quality, present == Present::Quality ? QRBQualityNetworkBuffersFull : 0);
    EXPECT_EQ(serverError, present == Present::ServerError ? 9u : 0u);
    // The time is a hair under 15,000,000 ticks, so cutting it off would give 14,999,999.
    EXPECT_EQ(ticks == kTicksTo1904 + 15'000'000, present == Present::Timestamp) << ticks;
  }
  QRBQuality quality = 1;
  EXPECT_EQ(QRBGetDataQuality(scalar(QRBTypeInt8, 1), &quality), QRBNotPresent);
}

TEST_F(DataQualityAndTime, QualityIsJudgedAndDescribed) {
  // A null and an empty separator both stand for "; ". Stale makes the quality unusable even when
  // combined with forced, which alone is usable.
  const std::tuple<QRBQuality, const char*, uint32_t, const char*> cases[] = {
      {QRBQualityGood, nullptr, 1, "good"},
      {QRBQualityForced, nullptr, 1, "forced"},
      {QRBQualityStale | QRBQualitySensorFailure, nullptr, 0, "stale; sensor failure"},
      {QRBQualityStale | QRBQualitySensorFailure, "", 0, "stale; sensor failure"},
      {QRBQualityStale | QRBQualityForced, ",", 0, "stale,forced"},
  };
  for (const auto& [quality, separator, expectedUsable, expectedText] : cases) {
    uint32_t usable = 2;
    char* text = nullptr;
    EXPECT_EQ(QRBCheckDataQuality(quality, &usable), QRBSuccess);
    EXPECT_EQ(usable, expectedUsable) << expectedText;
    EXPECT_EQ(QRBGetDataQualityDescription(quality, separator, &text), QRBSuccess);
    EXPECT_STREQ(text, expectedText);
    QRBFreeMemory(text);
  }
}

TEST_F(DataQualityAndTime, TimestampsBreakDownInUtc) {
  using Fields = std::array<uint32_t, 5>;
  // The second case ends in 7.2509999 s and must give 7.25: it is cut off, where rounding to
  // milliseconds would give 7.251. The refused case leaves the nines in place.
  const std::tuple<uint64_t, QRBError, Fields, double> cases[] = {
      {0, QRBSuccess, {1601, 1, 1, 0, 0}, 0},
      {129'753'111'672'509'999, QRBSuccess, {2012, 3, 4, 5, 6}, 7.25},
      {uint64_t{1} << 63, QRBErrorInvalidArgument, {9, 9, 9, 9, 9}, 9},
  };
  for (const auto& [ticks, result, expected, expectedSeconds] : cases) {
    Fields fields{9, 9, 9, 9, 9};
    auto& [year, month, day, hour, minute] = fields;
    double seconds = 9;
    EXPECT_EQ(QRBGetTimestampInfo(ticks, &year, &month, &day, &hour, &minute, &seconds), result);
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(seconds, expectedSeconds);
    // Every output may be null, and the result stays the same.
    EXPECT_EQ(QRBGetTimestampInfo(ticks, {}, {}, {}, {}, {}, {}), result);
  }
}

}  // namespace
}  // namespace kq::test
