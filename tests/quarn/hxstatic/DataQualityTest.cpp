#include "quarn/hxstatic/DataQuality.h"

#include <gtest/gtest.h>

namespace {

TEST(DataQuality, DescribesTheBitsThatHaveATextLowestFirst) {
  const std::pair<uint64_t, std::string_view> cases[] = {
      {0, "good"},
      {0x21, "stale; nonexistant"},
      {0x8000'0000, ""},
      {0x8000'0001, "stale"},
      {0x1'0000'0040, "no known value; client read buffer full"},
      {0x8000'0020'0000'0000, ""},
      {UINT64_MAX,
       "stale; sensor failure; device error; server failure; communication failure; nonexistant; "
       "no known value; inactive; forced; low limited; high limited; constant; sensor inaccurate; "
       "engineering unit limits exceeded; subnormal; math exception; communications link failure; "
       "connecting; DNS failure; host unreachable; service lookup failure; disconnected; "
       "process failure; resolve URL failure; access denied; invalid URL; app defined #1; "
       "app defined #2; app defined #3; in alarm; subscription failure; client read buffer full; "
       "client read buffer overflowed; server write buffer full; server write buffer overflowed; "
       "network buffers full"},
  };
  for (const auto& [quality, text] : cases)
    EXPECT_EQ(GetQualityDescription(quality, "; ").view(), text);
  EXPECT_EQ(Quality32ToString(0x4000'0002, ",").view(), "sensor failure,subscription failure");
}

TEST(DataQuality, OnlyASingleBitHasAText) {
  EXPECT_EQ(QualityBitToString(0).view(), "good");
  EXPECT_EQ(QualityBitToString(0x4'0000).view(), "DNS failure");
  EXPECT_EQ(QualityBitToString(0x3).view(), "");
  EXPECT_EQ(QualityBit64ToString(0x10'0000'0001).view(), "stalenetwork buffers full");
  EXPECT_EQ(QualityBit64ToString(0x10'0000'0003).view(), "network buffers full");
}

TEST(DataQuality, ClassifiesEveryBit) {
  for (int index = 0; index < 64; ++index) {
    const uint64_t bit = uint64_t{1} << index;
    EXPECT_EQ(IsQualityAcceptable(bit | DataQuality::Forced), (bit & 0x1F'2000'0F00) != 0) << index;
    EXPECT_EQ(QualityHasFault(bit, 1), index >= 37) << index;
  }
  EXPECT_TRUE(IsQuality32Acceptable(0));
  EXPECT_FALSE(IsQuality32Acceptable(0x8000'0000));
  EXPECT_TRUE(QualityHasFault(0, -1));
}

}  // namespace
