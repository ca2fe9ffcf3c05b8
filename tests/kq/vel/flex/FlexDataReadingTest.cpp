/*
 * Tests how FlexData reads its serialized form: a u32 length that counts itself, then descriptor
 * and data. Well-formed buffers check where the cursor ends up and what is left in the value;
 * malformed ones must throw, and assign must then keep the old value. The later tests set bounds
 * on what a small buffer can demand, through nesting depth, elements that take no bytes, and
 * descriptors that are slow to walk. The builders are held to the same nesting limit, so that what
 * they write can be read again.
 */
#include <gtest/gtest.h>

#include "kq/vel/flex/FlexBytes.h"

namespace kq::vel {
namespace {

using namespace test;
using Code = FdTypeCode;

std::string Repeated(const std::string& digits, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += digits;
  return result;
}

TEST(FlexDataReading, CursorMovesPastEachFormAndItsPadding) {
  // Three forms in a row. Length 0 stands for an empty value. Length 7 is 4 + 2 + 1, so a padding
  // byte follows that isn't counted; it is skipped whatever it holds, here EE. The last form ends
  // without its padding, and the cursor must stop at the end instead of going one past it.
  const Bytes bytes = FromHex("00000000  07000000 0001 05EE  07000000 0001 06");
  const uint8_t* cursor = bytes.data();
  const uint8_t* end = cursor + bytes.size();
  FlexData value = Used();
  value.deserializeAt(cursor, end);
  EXPECT_TRUE(value.empty());
  EXPECT_EQ(Serialized(Deserialize<FlexData>(cursor, end)), FromHex("08000000 0001 0500"));
  value = Used();
  value.deserializeAt(cursor, end);
  EXPECT_EQ(Serialized(value), FromHex("08000000 0001 0600"));
  EXPECT_EQ(cursor, end);

  // An empty range is accepted as an empty value, even with null pointers.
  value.deserialize(nullptr, nullptr);
  EXPECT_TRUE(value.empty());
}

TEST(FlexDataReading, ShortInputKeepsTheValueUnlessReadAtACursor) {
  // Too short for the length word, one byte short of the 8 announced, and far short of a length
  // near 4 GB.
  for (const char* digits : {"000000", "08000000 0001 05", "FFFFFFFF 0100"}) {
    const Bytes bytes = FromHex(digits);
    const uint8_t* cursor = bytes.data();
    FlexData value(1.5);
    EXPECT_THROW(value.assign(ByteView(bytes)), DeserializationError) << digits;
    EXPECT_EQ(value, FlexData(1.5));
    // Unlike assign, a read at a cursor empties the value when it fails. The cursor stays put, so
    // the caller can tell where the bad form starts.
    EXPECT_THROW(value.deserializeAt(cursor, cursor + bytes.size()), DeserializationError);
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(cursor, bytes.data());
  }
}

TEST(FlexDataReading, RefusesMalformedBuffersAndKeepsTheValue) {
  // Framed gives each case a correct total length, so the fault lies inside the form. In the case
  // of too few clusters, for example, four clusters of 2 bytes are declared, which takes 8 bytes,
  // and the data has 6.
  const std::pair<const char*, std::string> cases[] = {
      {"no type entry", ""},
      {"only a leading entry", "0180"},
      {"undefined kind", "0020 0100"},
      {"another undefined kind", "00E0 0100"},
      {"long entry shorter than its length word", "0740 02000000 0100"},
      {"entry of odd length", "0740 05000000 00 0100"},
      {"type entry beyond the total", "0208 0000 0800"},
      {"data beyond the total", "0204 00000000"},
      {"data that needs the padding", "0002 05"},
      {"text beyond the total", "0009 03000000 6162"},
      {"wide text beyond the total", "000A 02000000 6100"},
      {"list beyond the total", "0509 0000 0200 0161"},
      {"cluster of nothing", "0108 0000"},
      {"cluster element beyond its length", "0108 0200 04000000 06000000 0100"},
      {"cluster data beyond the total", "0108 0200 06000000 0001 06000000 0003 0100 0200"},
      {"word length above 32768", "0208 0000 0180 00000000" + Repeated("00", 8192)},
      {"array beyond the total", "0008 0100 06000000 0002 02000000 0100"},
      {"array of 2^32 elements", "0008 0200 06000000 0100 00000100 00000100"},
      {"array of too few texts", "0008 0100 06000000 0009 02000000 00000000"},
      {"array of too few clusters",
       "0008 0100 0E000000 0108 0100 06000000 0002 04000000 0100 0200 0300"},
      {"empty array of a malformed type", "0008 0100 08000000 0108 0000 00000000"},
      {"variant beyond the total", "0209 0A000000 0100"},
      {"variant with short data", "0209 08000000 0003 0000 0000"},
      {"attribute with short data", "0240" + Framed("0204 0000") + "0204 0000000000000000"},
      {"name beyond its entry", "0240" + Framed("0340 0A000000 0009 02000000 0100") + "0100"},
  };
  for (const auto& [fault, digits] : cases) {
    // What follows the total is not part of the value, however well it would complete it.
    const Bytes bytes = FromHex(Framed(digits) + Repeated("00", 16));
    FlexData value(1.5);
    EXPECT_THROW(value.assign(ByteView(bytes)), SyntaxError) << fault;
    EXPECT_EQ(value, FlexData(1.5)) << fault;
  }
  // The length counts its own four bytes, so 2 is impossible.
  EXPECT_THROW(ReadForm(FromHex("02000000 0100")), SyntaxError);
}

TEST(FlexDataReading, AcceptsNestingUpTo128Deep) {
  // What goes before and after the u32 length that frames the inner value.
  const std::pair<const char*, const char*> wrappers[] = {
      {"0108 0100", ""}, {"0008 0000", ""}, {"0209", ""}, {"0240", "0100"}};
  for (auto [head, tail] : wrappers) {
    std::string digits = "0100";
    // Each round frames the value so far and wraps it once more, so after the loop the innermost
    // void sits 128 levels down. One more wrapper, added below, must be refused for each kind.
    for (int depth = 0; depth < 128; ++depth) digits = head + Framed(digits) + tail;
    EXPECT_NO_THROW(Flex(digits)) << head;
    EXPECT_THROW(Flex(head + Framed(digits) + tail), SyntaxError) << head;
  }
}

TEST(FlexDataReading, BuildersRefuseNestingThatCouldNotBeRead) {
  FlexData value(true);
  // The value is its own argument, so the setter must not overwrite its source while it still
  // reads from it.
  for (int depth = 0; depth < 126; ++depth) value.setVariant(value);
  const Vector<FlexData> attributes{value};
  // At 126 levels the value still fits as an attribute of a single waveform, but not of an array
  // of waveforms, which nests one level deeper.
  EXPECT_NO_THROW(ReadForm(Serialized(FlexData(Code::Int8, 0, AbsTime(), 1.0, nullptr, &value))));
  EXPECT_THROW(FlexData(1, Code::Int8, {0}, {AbsTime()}, {1.0}, {ByteView()}, &attributes),
               SyntaxError);
  // At 127 levels the single waveform is refused as well.
  value.setVariant(value);
  EXPECT_THROW(FlexData(Code::Int8, 0, AbsTime(), 1.0, nullptr, &value), SyntaxError);
  // At 128 levels the value is as deep as may be read, so whatever wraps it must throw. The last
  // line shows that the refusals left it whole.
  value.setVariant(value);
  EXPECT_THROW(value.setVariant(value), SyntaxError);
  EXPECT_THROW(value.setCluster({value}), SyntaxError);
  EXPECT_THROW(value.setAttribute("a", value), SyntaxError);
  EXPECT_EQ(ReadForm(Serialized(value)), value);
}

TEST(FlexDataReading, ElementsWithoutDataCostNothing) {
  // Types whose elements take no bytes: a void, a type without data, and a cluster and an array
  // that hold only a void. A count of 0xFFFFFFFF is then valid in a tiny buffer, so the length of
  // the data can't limit how many elements a getter would create.
  for (const char* element :
       {"0100", "0007", "0108 0100 06000000 0100", "0008 0000 06000000 0100"}) {
    const FlexData value = Flex("0008 0100" + Framed(element) + "FFFFFFFF");
    EXPECT_EQ(value.elementCount(), 0xFFFFFFFF);
    Vector<FlexData> elements;
    EXPECT_THROW(value.getArrayElements(elements), SyntaxError) << element;
    Vector<AnsiString> texts;
    EXPECT_THROW(value.getStringArray(texts), InvalidArgument) << element;
  }

  // A kilobyte of spare bytes doesn't pay for megabytes of elements.
  const FlexData padded = Flex("0008 0100 06000000 0100" + U32(100'000) + Repeated("00", 1000));
  Vector<FlexData> elements;
  EXPECT_THROW(padded.getArrayElements(elements), SyntaxError);
}

TEST(FlexDataReading, RefusesADescriptorThatTakesQuadraticTime) {
  // 0010 is 4096 elements: 4095 voids and a text at the end. The text makes the size of each
  // cluster vary, so it has to be found by walking the descriptor again.
  const std::string cluster = "0108 0010" + Repeated("06000000 0100", 4095) + "06000000 0009";
  const auto arrayOf = [&](int count) {
    return "0008 0100" + Framed(cluster) + U32(count) + Repeated("00000000", count);
  };
  // 100 clusters cost about 410,000 steps over the descriptor. 10000 clusters would cost some 41
  // million, for a buffer of about 65,000 bytes, so that reading is cut off.
  EXPECT_NO_THROW(Flex(arrayOf(100)));
  EXPECT_THROW(Flex(arrayOf(10000)), SyntaxError);
}

}  // namespace
}  // namespace kq::vel
