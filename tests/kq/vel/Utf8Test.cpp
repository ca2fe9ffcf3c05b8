/*
 * Checks the UTF-8 conversion, which treats each 16-bit unit by itself. Surrogates are therefore
 * encoded separately and decoded again, while four-byte sequences are refused.
 */
#include "kq/vel/Utf8.h"

#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Bytes.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

TEST(Utf8, EncodesEachUnitByItself) {
  EXPECT_EQ(test::Hex(WideToUtf8(u"\x7F\x80\x7FF\x800\xFFFF")), "7F C2 80 DF BF E0 A0 80 EF BF BF");
  EXPECT_EQ(test::Hex(WideToUtf8(u"\U0001F600")), "ED A0 BD ED B8 80");
}

TEST(Utf8, DecodesEveryUnitAgain) {
  // All 65,536 units take part, lone surrogates included.
  std::u16string units(0x10000, u'\0');
  std::iota(units.begin(), units.end(), u'\0');
  const std::string bytes = WideToUtf8(units);
  EXPECT_TRUE(Utf8ToWide(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) == units);
  // A null pointer gives an empty text whatever the length says.
  EXPECT_EQ(Utf8ToWide(nullptr, 3), u"");
}

TEST(Utf8, RejectsMalformedInput) {
  // The lines tell the failures apart: 139, for one, is input that ends inside a sequence.
  const struct {
    const char* hex;
    uint32_t line;
  } cases[] = {{"C0 80", 52},    {"C1 BF", 52},    {"80 80", 52},     {"C3 41", 52},
               {"E0 9F BF", 61}, {"E2 41 80", 61}, {"E2 82 C0", 61},  {"F0 9F 98 80", 117},
               {"FF", 117},      {"E2", 139},      {"41 E2 82", 139}, {"C3", 139}};
  for (const auto& malformed : cases) {
    const test::Bytes bytes = test::FromHex(malformed.hex);
    EXPECT_TRUE(test::ThrowsAt<InvalidSequence>("Utf8ToWide", malformed.line, [&] {
      Utf8ToWide(bytes.data(), bytes.size());
    })) << malformed.hex;
  }
}

TEST(Utf8, StopsCountingAtTheFirstUnitAboveTheCeiling) {
  EXPECT_EQ(Utf8Length(u"A\u00E9\u20ACz", 7), 7u);
  // A and é take 1 + 2 bytes. The euro sign needs 3 more, which would pass 5, so the count stays
  // at 3.
  EXPECT_EQ(Utf8Length(u"A\u00E9\u20ACz", 5), 3u);
}

}  // namespace
}  // namespace kq::vel
