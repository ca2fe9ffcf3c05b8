#include <utility>

#include <gtest/gtest.h>

#include "kq/vel/flex/FlexData.h"
#include "kq/vel/osdep/AbsTimeToString.h"
#include "quarn/hxstatic/VarData.h"
#include "quarn/hxstatic/VarDataSamples.h"

namespace kq::test {
namespace {

using Format = VarDataNumberFormat;
using Type = VarDataType;
using V = VarData;
using vel::AbsTime;

TEST(VarDataCoercion, GivesTheSameTextInBothWidths) {
  const std::pair<V, const char*> cases[] = {
      {V(1.5), "1.5"},
      {V(1e20), "1E+20"},
      {V(123456789.0, Format::Int32), "1.23457E+8"},
      {V::Bits32(255), "0x000000FF"},
      {V(-3.0, Format::Bits32), "0x00000000"},
      {V(kNaN, Format::Bits32), "0xFFFFFFFF"},
      {Made(&V::setUInt64, 1), "0x0000000000000001"},
      {Made(&V::setUInt64, 0xFEDCBA9876543210), "0xFEDCBA9876543210"},
      {V(true), "on"},
      {V(false), "off"},
      {V("narrow"), "narrow"},
      {V(u"wide"), "wide"},
      {RawOf({'h', 'i'}), "hi"},
      {V::newTimeValue(AbsTime(2.5)), "2.5"},
      {V::newTimestamp(AbsTime::minimum()), ""},
      {V::newTimestamp(AbsTime::fromParts(-20'000'000'000)), "Unable to display time value"},
      {DictionaryOf({{V("b"), VectorOf({V(1.0), V(true)})}, {V(2.0), V::newDictionary()}}),
       "{2: {}, b: [1, on]}"},
      {V(vel::FlexData(true)), "on"},
      {Changed(V(2.5), Type::GXVariant), "2.5"},
      {V(), ""},
      {Made(&V::setDateTime, 1), ""},
      {VectorOf({V(1.0)}), ""},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Changed(value, Type::AnsiString), V(text)) << text;
    EXPECT_EQ(value.toWideText().view(), vel::WideString(text).view()) << text;
  }

  const AbsTime time(3'900'000'000.25);
  EXPECT_EQ(V::newTimestamp(time).toWideText().view(), vel::osdep::AbsTimeToString(time).view());
}

TEST(VarDataCoercion, ReachesEveryOtherTarget) {
  const std::pair<V, V> cases[] = {
      {V("on"), V(true)},
      {V(true), V(1.0)},
      {V(2.0, Format::Int8), V(2.0, Format::Int8)},
      {V(vel::FlexData(int16_t{-2})), V(-2.0, Format::Int16)},
      {V(vel::FlexData(uint64_t{9})), Made(&V::setUInt64, 9)},
      {V("a\0b", 3), RawOf({'a', 0, 'b'})},
      {V(u"ab"), RawOf({'a', 'b'})},
      {V(1.0), RawOf({})},
      {V("x"), V::newDictionary()},
      {V(-0.5), V::newTimestamp(AbsTime::fromParts(-1, 1ULL << 63))},
      {V::newTimestamp(AbsTime(7)), V::newTimeValue(AbsTime(7))},
      {V(9.0), Made(&V::setUInt64, 0)},
      {V("x"), VectorOf({})},
      {V("x"), V::newCell(0, 0, V())},
      {V("x"), V()},
  };
  for (const auto& [from, to] : cases) {
    EXPECT_EQ(Form(Changed(from, to.type())), Form(to)) << Form(from);
  }

  V text("12");
  text.setNumberFormat(Format::UInt8);
  EXPECT_EQ(Form(text), Form(V(12.0, Format::UInt8)));
}

TEST(VarDataCoercion, WrapsInAGXVariantAndExpandsAgain) {
  const V vector = VectorOf({V("a"), V("bc")});
  V wrapped = Changed(vector, Type::GXVariant);
  EXPECT_EQ(Changed(wrapped, Type::Vector), vector);
  EXPECT_TRUE(wrapped.expandWrapped());
  EXPECT_EQ(wrapped, vector);
  EXPECT_FALSE(wrapped.expandWrapped());

  const uint16_t words[] = {0x0004, 0x0000};
  EXPECT_EQ(Changed(V::newDictionary(), Type::GXVariant), V(GXVariant{words, {}}));

  V malformed(GXVariant{std::span(words, 1), {}});
  EXPECT_FALSE(malformed.expandWrapped());
  EXPECT_EQ(malformed.getGXVariant().descriptor.size(), 1U);
  EXPECT_EQ(Changed(malformed, Type::Number), V(0.0));
}

TEST(VarDataCoercion, BitwiseOperationsWorkOnClampedBits) {
  EXPECT_EQ(V(3.7).toBits32(), 3U);
  EXPECT_EQ(V(4294967296.5).toBits32(), UINT32_MAX);
  EXPECT_EQ(V(-0.5).toBits32(), 0U);
  EXPECT_EQ(V("0x1F").toBits32(), 31U);
  EXPECT_EQ((~V::Bits32(0)).tryGetBits32(), UINT32_MAX);

  V bits = V::Bits32(0xF0);
  EXPECT_EQ((bits |= V(0x1FU)).tryGetBits32(), 0xFFU);
  EXPECT_EQ((bits &= V(0x13CU)).tryGetBits32(), 0x3CU);
  EXPECT_EQ((bits ^= V(0x0FU)).tryGetBits32(), 0x33U);
}

}  // namespace
}  // namespace kq::test
