/*
 * Converts VarData values to FlexData and compares the serialized bytes with expected hex digits,
 * then tries the way back through plainValue. Scalars must survive both ways, uniform vectors
 * become arrays, and whatever an array can't express must be refused without harm to the value.
 */
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FlexBytes.h"
#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/VarData.h"
#include "quarn/hxstatic/VarDataSamples.h"

namespace kq::test {
namespace {

using Format = VarDataNumberFormat;
using V = VarData;
using vel::FlexData;

// The descriptor and the data.
void ExpectFlexData(const V& value, const char* digits) {
  // The first four bytes of the serialized form are left out of the comparison. The expected
  // digits pass through FromHex and Hex, so their spaces don't count.
  const Bytes form = Serialized(*Changed(value, VarDataType::FlexData).asFlexData());
  EXPECT_EQ(Hex(std::span(form).subspan(4)), Hex(FromHex(digits))) << Form(value);
}

TEST(FlexConversion, ScalarsKeepTheirTypeBothWays) {
  // Numbers are little-endian: 65534 is 0xFFFE and so reads FEFF. Short data is filled up with
  // zeros, as the one byte of Int8 is, and a text has its length in front.
  const std::pair<V, const char*> cases[] = {
      {V(), ""},
      {V(true), "0201 FF00"},
      {V(-2.0, Format::Int8), "0001 FE00"},
      {V(-2.0, Format::Int16), "0002 FEFF"},
      {V(-2.0, Format::Int32), "0003 FEFFFFFF"},
      {V(254.0, Format::UInt8), "0101 FE00"},
      {V(65534.0, Format::UInt16), "0102 FEFF"},
      {V(4294967294.0, Format::UInt32), "0103 FEFFFFFF"},
      {V(1.5, Format::Single), "0203 0000C03F"},
      {V(1.5), "0204 000000000000F83F"},
      {Made(&V::setUInt64, UINT64_MAX - 1), "0104 FEFFFFFFFFFFFFFF"},
      {V("abc"), "0009 03000000 61626300"},
      {V(""), "0009 00000000"},
      {V(u"\u20AC"), "000A 01000000 AC20"},
      {V(u""), "000A 00000000"},
      {V::newTimestamp(vel::AbsTime(1.5)), "0405 0000000000000080 0100000000000000"},
  };
  for (const auto& [value, digits] : cases) {
    ExpectFlexData(value, digits);
    // Form is compared rather than the value, so that a changed number format would show as well.
    EXPECT_EQ(Form(Changed(value, VarDataType::FlexData).plainValue()), Form(value));
  }
}

TEST(FlexConversion, OtherKindsTakeTheNearestType) {
  // 1462 days in nanoseconds. One second more must give a timestamp of exactly 1, with an empty
  // fraction, which comes first in the data.
  constexpr uint64_t kNanosecondsTo1904 = 1462 * 86'400'000'000'000;
  ExpectFlexData(V::Bits32(0x80000000), "0103 00000080");
  ExpectFlexData(Made(&V::setOpaque32, 7), "0103 07000000");
  ExpectFlexData(RawOf({7}), "0008 0100 06000000 0101 01000000 0700");
  ExpectFlexData(Made(&V::setDateTime, kNanosecondsTo1904 + 1'000'000'000),
                 "0405 0000000000000000 0100000000000000");
}

TEST(FlexConversion, UniformVectorsBecomeArrays) {
  const auto row = [](double a) { return VectorOf({V(a, Format::Int8)}); };
  // Three rows of one Int8 give the dimensions 3 and 1, then the bytes 1, 2 and 3 and one zero to
  // fill up.
  ExpectFlexData(VectorOf({row(1), row(2), row(3)}),
                 "0008 0200 06000000 0001 03000000 01000000 01020300");
  ExpectFlexData(VectorOf({V("a"), V("")}),
                 "0008 0100 06000000 0009 02000000 01000000 6100 00000000");
  ExpectFlexData(VectorOf({V(true), V(false)}), "0008 0100 06000000 0201 02000000 FF00");
  // Without an element to take the type from, the array gets 0204, the type of the double 1.5
  // above.
  ExpectFlexData(VectorOf({}), "0008 0100 06000000 0204 00000000");
}

TEST(FlexConversion, ReceivedElementsMakeOnlyArraysThatCanBeRead) {
  // The received text carries EE bytes as filling. The array must hold a zero there instead.
  ExpectFlexData(VectorOf({V(Flex("0009 01000000 61EE EEEE")), V("b")}),
                 "0008 0100 06000000 0009 02000000 01000000 6100 01000000 6200");

  FlexData deepest(true);
  // Each pass wraps the last result in one more variant. That succeeds 128 times; only making an
  // array of the result must throw.
  for (int depth = 0; depth < 128; ++depth) deepest.setVariant(deepest);
  EXPECT_THROW(Changed(VectorOf({V(deepest)}), VarDataType::FlexData), vel::SyntaxError);
}

TEST(FlexConversion, WhatWouldLoseItsShapeIsRefusedAndKept) {
  const V one(1.0);
  // An array needs elements of one type and one shape. These mix types, number formats or depths,
  // and the last has rows of one and two elements.
  for (const V& before :
       {V::newDictionary(), V::newCell(1, 2, one), VectorOf({one, V()}), VectorOf({V(), one}),
        VectorOf({one, V(1.0, Format::Int8)}), VectorOf({one, VectorOf({one})}),
        VectorOf({VectorOf({one}), one}), VectorOf({VectorOf({one}), VectorOf({one, one})})}) {
    V value = before;
    EXPECT_THROW(value.changeType(VarDataType::FlexData), vel::UnableToConvert) << Form(before);
    // A refused conversion must leave the value as it was.
    EXPECT_EQ(value, before);
  }
}

TEST(FlexConversion, OnlyScalarsThatLoseNothingHaveAPlainValue) {
  FlexData variant;
  // The variant is unwrapped first, and -7 then fits a double exactly.
  variant.setVariant(FlexData(int64_t{-7}));
  EXPECT_EQ(V(variant).plainValue(), V(-7.0));

  // INT64_MAX is 2^63 - 1, which a double would round to 2^63, and an array is no scalar. Both
  // throw, and expandWrapped reports false and leaves the type alone.
  for (V value : {V(FlexData(INT64_MAX)), Changed(VectorOf({V(1.0)}), VarDataType::FlexData)}) {
    EXPECT_THROW(value.plainValue(), vel::UnableToConvert);
    EXPECT_FALSE(value.expandWrapped());
    EXPECT_EQ(value.type(), VarDataType::FlexData);
  }
}

}  // namespace
}  // namespace kq::test
