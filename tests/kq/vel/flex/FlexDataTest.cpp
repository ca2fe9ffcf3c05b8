/*
 * Pins the byte form and the value semantics of FlexData by comparing whole buffers written as
 * hex. A form is a little-endian 32-bit length that counts its own four bytes, then a descriptor,
 * then the data; an empty value is a bare zero length. The tests go from copying and serializing
 * through attributes, which sit as entries in front of the type in the descriptor, to setters fed
 * from their own buffer and to the low-level buffer primitives.
 */
#include <gtest/gtest.h>

#include "kq/vel/flex/FlexBytes.h"

namespace kq::vel {
namespace {

using namespace test;
using Code = FdTypeCode;

TEST(FlexData, EmptyValueIsAZeroLengthAndSortsFirst) {
  const FlexData empty;
  EXPECT_EQ(Serialized(empty), FromHex("00000000"));
  EXPECT_EQ(empty.typeCode(), Code::None);
  EXPECT_EQ(empty.descriptorView().data(), nullptr);
  EXPECT_EQ(empty.compare(FlexData()), 0);
  // The result is a difference of sizes here: 0 bytes against 4 of length, 2 of type and 2 of
  // padded data.
  EXPECT_EQ(empty.compare(FlexData(int8_t{5})), -8);
  EXPECT_LT(FlexData(int8_t{5}), FlexData(int8_t{6}));
  // The data bytes are the same, so the type code has to take part in equality.
  EXPECT_NE(FlexData(int8_t{5}), FlexData(uint8_t{5}));
}

TEST(FlexData, CopiesShareNothingAndMovesCopyNothing) {
  const FlexData first = Flex(kAttributeA + "0003 01000000");
  FlexData copy = Used();
  copy = first;
  EXPECT_EQ(BytesOf(copy.descriptorView()), FromHex(kAttributeA + "0003"));
  copy.setInt32(2);
  EXPECT_EQ(first.asInt32(), 1);

  const uint8_t* block = copy.bufferBegin();
  FlexData moved(1.5);
  // The block passes through a move constructor and a move assignment, and its address must
  // survive both.
  moved = FlexData(std::move(copy));
  EXPECT_EQ(moved.bufferBegin(), block);
  EXPECT_EQ(BytesOf(moved.dataView()), FromHex("02000000"));
}

TEST(FlexData, WritesNothingIntoAShortBuffer) {
  Bytes room(7, 0xEE);
  uint8_t* cursor = room.data();
  // A bool takes 4 + 2 + 2 = 8 bytes and an empty value 4, so each range is one byte short. The
  // size has to be checked before the first write, as neither the cursor nor the bytes may change.
  EXPECT_THROW(FlexData(true).serialize(cursor, cursor + 7), BufferOverflow);
  EXPECT_THROW(FlexData().serialize(cursor, cursor + 3), BufferOverflow);
  EXPECT_EQ(cursor, room.data());
  EXPECT_EQ(room, Bytes(7, 0xEE));
}

TEST(FlexData, AttributeOnAnEmptyValueMakesItVoid) {
  FlexData value;
  EXPECT_FALSE(value.hasAttributes());
  EXPECT_THROW(value.getAttribute("a"), NotFound);
  value.removeAttribute("a");
  EXPECT_TRUE(value.attributeNames().empty());

  value.setAttribute("a", FlexData(int16_t{7}));
  // An attribute needs a descriptor to sit in, so the empty value gains the type 0100, void.
  EXPECT_EQ(value, Flex(kAttributeA + "0100"));
  EXPECT_TRUE(value.hasAttributes());
  EXPECT_TRUE(value.hasAttribute("a"));
  EXPECT_THROW(value.getAttribute("A"), NotFound);
}

TEST(FlexData, AddsAttributesInFrontAndReplacesThemInPlace) {
  FlexData value(2.5);
  for (const char* name : {"one", "", "three"})
    value.setAttribute(name, FlexData(AnsiString(name)));

  // The replacements differ in size, so the bytes behind the middle attribute have to move while
  // the order of the names and the data stay as they are.
  for (const FlexData& replacement : {Used(), FlexData(true), Flex(kAttributeA + "0100")}) {
    value.setAttribute("", replacement);
    EXPECT_EQ(value.attributeNames(), (Vector<AnsiString>{"three", "", "one"}));
    EXPECT_EQ(value.getAttribute(""), replacement);
    EXPECT_EQ(value.getAttribute("one").asAnsiString(), "one");
    EXPECT_EQ(value.asDouble(), 2.5);
    EXPECT_EQ(ReadForm(Serialized(value)), value);
  }

  for (const char* name : {"", "missing", "one", "three"}) value.removeAttribute(name);
  EXPECT_EQ(value, FlexData(2.5));
  EXPECT_FALSE(value.hasAttributes());
}

TEST(FlexData, LivesWithLeadingEntriesThatOthersWrote) {
  const std::string nameless = "0240" + Framed("0100");
  // The name entry 0340 counts 4 + 2 + 4 + 2 = 12 bytes for the text "b" with its pad byte, and
  // stands behind 0180 instead of first.
  const std::string nameSecond = "0240" + Framed("0180 0340 0C000000 0009 01000000 6200 0002 0900");
  FlexData value = Flex("0180" + nameless + nameSecond + "0740 06000000 FFFF 0100");
  EXPECT_EQ(value.attributeNames(), Vector<AnsiString>{"b"});
  // Just the name entry is cut from the returned value; the 0180 in front of it stays.
  EXPECT_EQ(value.getAttribute("b"), Flex("0180 0002 0900"));
  value.removeAttribute("b");
  EXPECT_EQ(value, Flex("0180" + nameless + "0740 06000000 FFFF 0100"));
}

TEST(FlexData, VariantHoldsAWholeBuffer) {
  FlexData value = Flex(kAttributeA + "0100");
  value.setVariant(FlexData(int8_t{5}));
  EXPECT_EQ(value, Flex(kAttributeA + "0209 08000000 0001 0500"));
  EXPECT_EQ(value.asVariant(), FlexData(int8_t{5}));
  // The variant takes the no-value form here instead of a bare zero length.
  value.setVariant(FlexData());
  EXPECT_EQ(BytesOf(value.dataView()), FromHex(kNoValueForm));
  EXPECT_THROW(FlexData(1.0).asVariant(), SyntaxError);
}

TEST(FlexData, SettersMayBeGivenTheValueItself) {
  const std::string digits = "0009 04000000 61626364";
  const std::string form = Framed(digits);
  const FlexData text = Flex(digits);

  FlexData value = text;
  // The source lies in the buffer that the setter rewrites, so its bytes must be taken before they
  // are overwritten or freed.
  value.setVariant(value);
  EXPECT_EQ(value, Flex("0209" + form));
  value.assign(value.dataView());
  EXPECT_EQ(value, text);

  value.setAttribute("self", value);
  EXPECT_EQ(value.getAttribute("self"), text);

  value = FlexData(text);
  // The whole form is 4 + 2 + 4 + 4 = 14 bytes, hence 0E000000 as the string length here and as
  // the array length below.
  value.setString(reinterpret_cast<const char*>(value.bufferBegin()), value.serializedSize());
  EXPECT_EQ(value, Flex("0009 0E000000" + form));

  value = FlexData(text);
  value.setNumericArray(Code::UInt8, {14}, value.bufferBegin(), value.bufferEnd());
  EXPECT_EQ(BytesOf(value.dataView()), FromHex("0E000000" + form));

  Vector<FlexData> values{text, FlexData(true)};
  values[0].setCluster(values);
  // Here the target is itself the cluster that the element is read from.
  values[0].getClusterElement(0, values[0]);
  EXPECT_EQ(values[0], text);
}

TEST(FlexData, PrimitivesKeepTheDataInStep) {
  FlexData value = Used();
  // Three data bytes are rounded up to four and zeroed, so filling in the type 0003 alone yields
  // an int32 of 0.
  value.prepare(2, 3, false);
  std::memcpy(value.bufferBegin() + 4, "\x00\x03", 2);
  EXPECT_EQ(value, FlexData(int32_t{0}));

  value.setInt32(0x04030201);
  // Opens a gap of two bytes at the start of the descriptor, right behind the length, and fills it
  // through the returned pointer.
  std::memcpy(value.splice(value.bufferBegin() + 4, 2), "\x01\x80", 2);
  value.grow(2);
  EXPECT_EQ(Serialized(value), FromHex("0E000000 0180 0003 01020304 0000"));
  EXPECT_EQ(BytesOf(value.dataView()), FromHex("01020304 0000"));

  const FlexData before = value;
  // The buffer is 14 bytes long: offset 16 lies beyond it, 12 + 4 runs past it, and shrinking by
  // 16 would go below zero.
  EXPECT_THROW(value.splice(value.bufferBegin() + 16, 2), SyntaxError);
  EXPECT_THROW(value.splice(value.bufferBegin() + 12, -4), SyntaxError);
  EXPECT_THROW(value.grow(-16), OutOfRange);
  // 4 + 2 + 0xFFFFFFFA is exactly 2^32, one more than a 32-bit length can hold.
  EXPECT_THROW(value.prepare(2, 0xFFFFFFFA, false), OutOfRange);
  EXPECT_EQ(value, before);

  // The array entry breaks off before its framed element descriptor. Unlike the failures above,
  // this one leaves the value empty.
  EXPECT_THROW(value.assignFromViews(ByteView(FromHex("0008 0100")), {}), SyntaxError);
  EXPECT_TRUE(value.empty());
}

}  // namespace
}  // namespace kq::vel
