/*
 * Covers FlexData values that hold others: clusters, and arrays of numbers, texts and fixed-size
 * clusters. Expected values are spelled as the hexadecimal digits of descriptor and data, with
 * Flex adding the length in front. Setters are often run on Used(), whose block is full of FF, so
 * that a padding byte left unwritten makes the comparison fail. The getters are then checked on
 * the same values or on ones read back from their serialized form, along with the arguments and
 * types that they refuse.
 */
#include <gtest/gtest.h>

#include "kq/vel/flex/FlexBytes.h"

namespace kq::vel {
namespace {

using namespace test;
using Code = FdTypeCode;

// The vector starts with an element of its own, so the comparisons also show that getArrayElements
// replaces what was there rather than adding to it.
Vector<FlexData> ElementsOf(const FlexData& array) {
  Vector<FlexData> elements{FlexData(0.5)};
  array.getArrayElements(elements);
  return elements;
}

template <class T>
Vector<T> Many(uint32_t count, const T& element) {
  Vector<T> elements;
  while (elements.size() < count) elements.push_back(element);
  return elements;
}

TEST(FlexDataClusters, PadsEachElement) {
  FlexData value = Used();
  value.setAttribute("a", FlexData(int16_t{7}));
  value.setCluster({FlexData(true), FlexData(int32_t{1})});
  // The descriptor gives the element count and then a framed type for each, 06000000 being 4 bytes
  // of length and 2 of type. In the data the Bool8 takes one byte, FF, and a zero follows so that
  // the Int32 starts at an even offset.
  EXPECT_EQ(value, Flex(kAttributeA + "0108 0200 06000000 0201 06000000 0003 FF00 01000000"));
  EXPECT_EQ(value.dimensionCount(), 1);
  EXPECT_EQ(value.dimensionSize(0), 2u);
  // An index past the last dimension gives 0 instead of throwing.
  EXPECT_EQ(value.dimensionSize(1), 0u);
  EXPECT_THROW(value.arrayElementType(), InvalidArgument);
}

TEST(FlexDataClusters, GivesBackElementsOfEveryKind) {
  const int8_t numbers[] = {1, 2, 3};
  const Vector<FlexData> given{FlexData(int8_t{1}),
                               FlexData(AnsiString()),
                               Flex(kAttributeA + "0009 01000000 7800"),
                               FlexData(Code::Int8, {3}, numbers, numbers + 3),
                               FlexData(Vector<FlexData>{FlexData(true), FlexData("abc", 3)}),
                               FlexData(Code::Int8, 3, AbsTime(), 0.5, numbers),
                               Flex("0208 00FF 1000 00000000 0102 FF00"),
                               Flex("0209" + kNoValueForm),
                               Flex("0100")};
  const FlexData value = ReadForm(Serialized(FlexData(given)));
  // Longer than the nine elements given, so the getter has to shorten the vector as well as fill
  // it.
  Vector<FlexData> elements = Many(20, FlexData(0.5));
  value.getClusterElements(elements);
  EXPECT_EQ(elements, given);

  // Reused for elements of different kinds and sizes, so nothing of the one before may remain.
  FlexData element;
  for (uint32_t i = 0; i < given.size(); ++i) {
    value.getClusterElement(i, element);
    EXPECT_EQ(element, given[i]);
  }
  EXPECT_THROW(value.getClusterElement(given.size(), element), OutOfRange);
  EXPECT_THROW(given[3].getClusterElements(elements), InvalidArgument);
}

TEST(FlexDataClusters, EmptyOrOverlongElementsDoNotDisplaceTheOthers) {
  // An empty value can't take up zero bytes in a cluster, so it is stored as type 0503 with four
  // zero bytes. The second element has two bytes more than an Int16 needs; EEEE is dropped, or the
  // 2 behind it would be read from the wrong offset.
  EXPECT_EQ(FlexData(Vector<FlexData>{FlexData(), Flex("0002 0100 EEEE"), FlexData(int16_t{2})}),
            Flex("0108 0300 06000000 0503 06000000 0002 06000000 0002 00000000 0100 0200"));
}

TEST(FlexDataClusters, HasOneTo65535Elements) {
  // The element count is a 16-bit field, so 65535 is the most it can hold. The last check reads
  // the count after both refusals, which shows that they left the value as it was.
  FlexData value(Many(65535, FlexData(true)));
  EXPECT_THROW(value.setCluster({}), InvalidArgument);
  EXPECT_THROW(value.setCluster(Many(65536, FlexData(true))), InvalidArgument);
  EXPECT_EQ(ReadForm(Serialized(value)).elementCount(), 65535u);
}

TEST(FlexDataArrays, StoresDimensionsAndPackedElements) {
  const int16_t numbers[] = {1, 2, 3, 4, 5, -6};
  FlexData value = Used();
  value.setAttribute("a", FlexData(int16_t{7}));
  value.setNumericArray(Code::Int16, {2, 3}, numbers, numbers + 6);
  // Two dimensions, then the framed element type, form the descriptor. The data starts with one
  // u32 per dimension, 2 and 3, and the six elements follow without gaps.
  EXPECT_EQ(value, Flex(kAttributeA + "0008 0200 06000000 0002 02000000 03000000" +
                        "0100 0200 0300 0400 0500 FAFF"));
  EXPECT_EQ(value.dimensionCount(), 2);
  EXPECT_EQ(value.dimensionSize(1), 3u);
  EXPECT_EQ(value.dimensionSize(2), 0u);
  EXPECT_EQ(value.elementCount(), 6u);
  EXPECT_EQ(value.arrayElementType(), Code::Int16);

  value = Used();
  value.setNumericArray(Code::Int8, {3}, numbers, numbers + 6);
  // Elements are copied as bytes, not converted: the Int16 source begins 01 00 02 00, and three
  // Int8 elements take 01 00 02. The rest of the longer source is ignored, and a zero pads the odd
  // size.
  EXPECT_EQ(value, Flex("0008 0100 06000000 0001 03000000 01000200"));

  // Without dimensions the count is 0, though the data still holds one element's worth of bytes.
  value.setNumericArray(Code::Int16, {}, numbers, numbers + 6);
  EXPECT_EQ(value, Flex("0008 0000 06000000 0002 0100"));
  EXPECT_EQ(value.elementCount(), 0u);

  // A zero dimension makes the product 0, so the others must not be reported as an overflow. The
  // data is just the four u32 dimensions, 16 bytes, and no source is needed.
  value.setNumericArray(Code::Double, {UINT32_MAX, UINT32_MAX, UINT32_MAX, 0}, nullptr, nullptr);
  EXPECT_EQ(ReadForm(Serialized(value)).dataView().size(), 16u);
  EXPECT_EQ(value.elementCount(), 0u);
}

TEST(FlexDataArrays, RefusedArgumentsLeaveTheValue) {
  const int16_t numbers[4] = {};
  const auto* end = numbers + 4;
  FlexData value(1.5);
  // Five Int16 need 10 bytes and the source has 8. The next line shows that a reversed range is
  // refused even when no element would be read from it.
  EXPECT_THROW(value.setNumericArray(Code::Int16, {5}, numbers, end), InvalidArgument);
  EXPECT_THROW(value.setNumericArray(Code::Int16, {0}, end, numbers), InvalidArgument);
  EXPECT_THROW(value.setNumericArray(Code::Bool16, {4}, numbers, end), InvalidArgument);
  EXPECT_THROW(value.setNumericArray(Code::Int8, {65536, 65536}, numbers, end), OutOfRange);
  // 65536 to the fourth power is 2^64, which wraps to 0 in 64 bits, so the product has to be
  // checked at each step and not just at the end.
  EXPECT_THROW(value.setNumericArray(Code::Int8, Many(4, 65536u), numbers, end), OutOfRange);
  // The count fits in 32 bits here, but at 2 bytes each the elements take 2^32 bytes, which does
  // not. In the next line the product is only 1; it is the number of dimensions that exceeds 16
  // bits.
  EXPECT_THROW(value.setNumericArray(Code::Int16, {0x80000000}, numbers, end), OutOfRange);
  EXPECT_THROW(value.setNumericArray(Code::Int8, Many(65536, 1u), numbers, end), OutOfRange);
  EXPECT_THROW(value.setStringArray({1}, Vector<AnsiString>{"a"}, Code::WideString),
               InvalidArgument);
  EXPECT_EQ(value, FlexData(1.5));
  EXPECT_THROW(value.dimensionCount(), InvalidArgument);
  EXPECT_THROW(value.dimensionSize(0), InvalidArgument);
  EXPECT_THROW(FlexData().elementCount(), InvalidArgument);
}

TEST(FlexDataArrays, ConvertsElementsOnTheWayOut) {
  // The element type carries an attribute, which the getters must skip to find Int8. The elements
  // are 1, -2 (FE) and 3, and a zero byte pads them.
  const FlexData value = Flex("0008 0100" + Framed(kAttributeA + "0001") + "03000000 01FE0300");
  std::vector<double> numbers(3);
  double* first = numbers.data();
  // The target holds two of the three elements; the range is checked before use instead of being
  // filled as far as it goes.
  EXPECT_THROW(value.getArrayData(Code::Double, first, first + 2), InvalidArgument);
  EXPECT_THROW(value.getArrayData(Code::Bool16, first, first + 3), InvalidArgument);
  EXPECT_THROW(FlexData(1.0).getArrayData(Code::Double, first, first + 3), InvalidArgument);
  value.getArrayData(Code::Double, first, first + 3);
  EXPECT_EQ(numbers, (std::vector{1.0, -2.0, 3.0}));
  EXPECT_EQ(ElementsOf(value),
            (Vector<FlexData>{FlexData(int8_t{1}), FlexData(int8_t{-2}), FlexData(int8_t{3})}));
}

TEST(FlexDataArrays, TextsAreAppendedInEitherWidth) {
  const FlexData narrow({2}, Vector<AnsiString>{"a", "bc"});
  const FlexData wide({1, 2}, Vector<WideString>{u"d", u""});
  EXPECT_EQ(narrow, Flex("0008 0100 06000000 0009 02000000 01000000 6100 02000000 6263"));
  // A wide length counts UTF-16 units, not bytes: "d" has length 1 and takes two bytes. An empty
  // text still has its length word.
  EXPECT_EQ(wide, Flex("0008 0200 06000000 000A 01000000 02000000 01000000 6400 00000000"));
  EXPECT_EQ(ElementsOf(narrow), (Vector<FlexData>{FlexData("a", 1), FlexData("bc", 2)}));

  Vector<AnsiString> texts;
  Vector<WideString> wideTexts;
  // The vectors are not cleared between calls, so each call adds to them. The last value is an
  // array of Double with no elements; it adds nothing and isn't refused for its type.
  for (const FlexData& value : {narrow, wide, Flex("0008 0100 06000000 0204 00000000")}) {
    value.getStrings(texts);
    value.getWideStringArray(wideTexts);
  }
  EXPECT_EQ(texts, (Vector<AnsiString>{"a", "bc", "d", ""}));
  EXPECT_EQ(wideTexts, (Vector<WideString>{u"a", u"bc", u"d", u""}));
}

TEST(FlexDataArrays, DimensionsThatOverstateTheTextsAreCaughtWhenUsed) {
  Vector<AnsiString> texts{"a"};
  // The product is 2^32, one more than a 32-bit count can hold.
  EXPECT_THROW(FlexData({65536, 65536}, texts).elementCount(), OutOfRange);
  FlexData value = Used();
  // Two texts are declared and one is given, which the setter accepts. Reading then looks for the
  // second text's length beyond the end of the data, and must stop there.
  value.setStringArray({2}, texts);
  EXPECT_THROW(value.getStringArray(texts), SyntaxError);
}

TEST(FlexDataArrays, ClusterFieldsArePaddedAndBooleansNormalised) {
  // Each row is packed as the caller has it: one byte for the Bool8, then the Int32 at once, 5
  // bytes in all. In the value a row takes 6, with a zero after the boolean, and 01 becomes FF.
  const Bytes first = FromHex("01 02000000");
  const Bytes second = FromHex("00 03000000");
  const Vector<Code> fields{Code::Bool8, Code::Int32};
  FlexData value = Used();
  value.setClusterArray(fields, {ByteView(first), ByteView(second)});
  const std::string cluster = "0108 0200 06000000 0201 06000000 0003";
  // The framed element type is 0x14, or 20, bytes long: 4 for the length, 4 for the cluster entry
  // and count, and 6 for each of the two fields.
  EXPECT_EQ(value, Flex("0008 0100 14000000" + cluster + "02000000 FF00 02000000 0000 03000000"));
  EXPECT_EQ(ElementsOf(value),
            (Vector<FlexData>{Flex(cluster + "FF00 02000000"), Flex(cluster + "0000 03000000")}));

  // The row has 4 bytes where the two fields need 5. It is the wrong size for the other lists of
  // types too, yet those get messages of their own, so the types are checked before the row.
  const auto refusal = [&](const Vector<Code>& types) {
    return MessageOf<InvalidArgument>(
        [&] { value.setClusterArray(types, {ByteView(first.data(), 4)}); });
  };
  EXPECT_EQ(refusal(fields), "Invalid argument(s): Invalid size of an array element");
  EXPECT_EQ(refusal({Code::String}),
            "Invalid argument(s): Invalid cluster element type.  Each type must be fixed size.");
  EXPECT_EQ(refusal(Many(65536, Code::Int8)),
            "Invalid argument(s): Cluster has too many elements.  Max elements is 2^16.");
  EXPECT_EQ(refusal({}), "Invalid argument(s)");
  EXPECT_EQ(MessageOf<InvalidArgument2>([] { ElementsOf(FlexData(1.0)); }),
            "Invalid argument(s): Not an array FlexData");
}

}  // namespace
}  // namespace kq::vel
