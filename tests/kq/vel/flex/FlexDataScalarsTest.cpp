/*
 * Tests FlexData values that hold a single item: numbers, booleans, timestamps, texts and
 * fixed-point numbers. Setters are compared with the digits they should write, both on a fresh
 * value and on one already in use, whose attribute and block they must keep. Getters are checked
 * for the types they accept and for how they convert between numbers, including floats that don't
 * fit. The last tests cover the conversion of whole runs of elements, and the word lengths and
 * buffer sizes of fixed-point numbers.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "kq/vel/flex/FlexBytes.h"

namespace kq::vel {
namespace {

using namespace test;
using Code = FdTypeCode;

// The 16 bytes all differ, so a swapped half or byte order would show. The second part is stored
// first, each part with its low byte in front, which gives 01 up to 10.
const AbsTime kTime = AbsTime::fromParts(0x100F0E0D0C0B0A09, 0x0807060504030201);

TEST(FlexDataScalars, SettersWriteTheirBytesAndKeepAttributes) {
  const std::pair<void (*)(FlexData&), const char*> cases[] = {
      {[](FlexData& v) { v.setInt8(5); }, "0001 0500"},
      {[](FlexData& v) { v.setUInt8(200); }, "0101 C800"},
      {[](FlexData& v) { v.setBool(true); }, "0201 FF00"},
      {[](FlexData& v) { v.setBool(false); }, "0201 0000"},
      {[](FlexData& v) { v.setInt16(-2); }, "0002 FEFF"},
      {[](FlexData& v) { v.setUInt16(0x0201); }, "0102 0102"},
      {[](FlexData& v) { v.setInt32(-2); }, "0003 FEFFFFFF"},
      {[](FlexData& v) { v.setUInt32(1); }, "0103 01000000"},
      {[](FlexData& v) { v.setSingle(1); }, "0203 0000803F"},
      {[](FlexData& v) { v.setInt64(-2); }, "0004 FEFFFFFFFFFFFFFF"},
      {[](FlexData& v) { v.setUInt64(1); }, "0104 0100000000000000"},
      {[](FlexData& v) { v.setDouble(1); }, "0204 000000000000F03F"},
      {[](FlexData& v) { v.setTimestamp(kTime); }, "0405 0102030405060708 090A0B0C0D0E0F10"},
      {[](FlexData& v) { v.setString("a\0c", 3); }, "0009 03000000 61006300"},
      {[](FlexData& v) { v.setString(nullptr, 0); }, "0009 00000000"},
      {[](FlexData& v) { v.setWideString(u"a\u20AC"); }, "000A 02000000 6100AC20"},
      {[](FlexData& v) { v.setVoid(); }, "0100"},
      {[](FlexData& v) { v.setNoValue(); }, "0503 00000000"},
      {[](FlexData& v) { v.setType(Code::Bool16); }, "0202 0000"},
      {[](FlexData& v) { v.setType(Code::Variant); }, "0209 0000000000000000"},
      {[](FlexData& v) { v.setType(Code::Int8, 3); }, "0001 00000000"},
      {[](FlexData& v) {
         // A word of 12 bits is stored in two bytes, so 0x770FFF leaves FF 0F. The format has an
         // overflow status, and the flag follows as a Bool8 with its padding.
         v.setFixedPoint64({true, true, 12, -3}, 0x770FFF, true);
       },
       "0208 FFFF 0C00 FDFFFFFF FF0F FF00"},
      {[](FlexData& v) {
         // A word of 8 bits takes one byte, 05, and a zero pads it. This format has no overflow
         // status, so the flag passed in is not stored.
         v.setFixedPoint64({false, false, 8, 8}, 0x7705, true);
       },
       "0208 0000 0800 08000000 0500"},
  };
  for (auto [set, digits] : cases) {
    FlexData fresh;
    set(fresh);
    EXPECT_EQ(fresh, Flex(digits));

    FlexData used = Used();
    used.setAttribute("a", FlexData(int16_t{7}));
    // Taken after the attribute is set, since that may move the block.
    const uint8_t* block = used.bufferBegin();
    // The first round writes over the long text of FF bytes, the second over the setter's own
    // result. Neither may move the block, as it has room enough, and both must write their padding
    // and zeros in full.
    for (int i = 0; i < 2; ++i) {
      set(used);
      EXPECT_EQ(used, Flex(kAttributeA + digits));
      EXPECT_EQ(used.bufferBegin(), block);
    }
  }
}

TEST(FlexDataScalars, SetTypeRefusesWhatCouldNotBeRead) {
  FlexData value;
  // These types need more in their descriptor than a code, such as dimensions, element types or a
  // word length, so a data size is not enough to make a readable value.
  for (Code code : {Code::Array, Code::Cluster, Code::FixedPoint, Code::AttributeEntry})
    EXPECT_THROW(value.setType(code, 16), InvalidArgument);
  // A Double needs 8 bytes of data.
  EXPECT_THROW(value.setType(Code::Double, 6), InvalidArgument);
}

TEST(FlexDataScalars, GettersAcceptOnlyTheirTypes) {
  // One nonzero byte anywhere in the number makes it true: the high byte of the Bool16, the third
  // of the Int32. In 00FF the FF is only padding behind a Bool8 and must not count.
  const std::pair<const char*, bool> booleans[] = {
      {"0201 0100", true}, {"0201 00FF", false}, {"0202 0001", true}, {"0003 00000200", true}};
  for (auto [digits, expected] : booleans) {
    EXPECT_TRUE(Flex(digits).isBoolLike());
    EXPECT_EQ(Flex(digits).asBool(), expected) << digits;
  }
  EXPECT_EQ(FlexData(kTime).asTimestamp(), kTime);

  uint32_t size = 0;
  // A UInt32 isn't taken for a boolean, although an Int32 is.
  for (const FlexData& other : {FlexData(), FlexData(1.0), FlexData(uint32_t{1})}) {
    EXPECT_FALSE(other.isBoolLike());
    EXPECT_THROW(other.asBool(), InvalidArgument);
    EXPECT_THROW(other.asTimestamp(), InvalidArgument);
    EXPECT_THROW(other.stringBytes(size), InvalidArgument);
    EXPECT_THROW(other.asAnsiString(), InvalidArgument);
    EXPECT_THROW(other.asWideString(), InvalidArgument);
  }
  // Booleans are not numbers to asInt32, and a text isn't parsed, even if it reads "1".
  for (const FlexData& other : {FlexData(), FlexData(true), Flex("0202 0100"),
                                Flex("0503 00000000"), FlexData("1", 1), FlexData(kTime)})
    EXPECT_THROW(other.asInt32(), InvalidArgument);
}

TEST(FlexDataScalars, TextsAreReadInEitherWidth) {
  // The zero in the middle must survive, so the length has to come from the value and not from a
  // terminator.
  for (const char* digits : {"0009 03000000 61006300", "000A 03000000 610000006300"}) {
    EXPECT_EQ(Flex(digits).asAnsiString().view(), std::string_view("a\0c", 3)) << digits;
    EXPECT_EQ(Flex(digits).asWideString().view(), std::u16string_view(u"a\0c", 3)) << digits;
  }
  // Set to something other than 0, so that the test fails if the size is not written for an empty
  // text.
  uint32_t size = 9;
  EXPECT_NE(FlexData(AnsiString()).stringBytes(size), nullptr);
  EXPECT_EQ(size, 0u);

  // An AltString gives its bytes as a String does, but is not converted to wide text.
  const FlexData alternative = Flex("0109 01000000 6100");
  EXPECT_EQ(*alternative.stringBytes(size), 'a');
  EXPECT_EQ(size, 1u);
  EXPECT_THROW(alternative.asWideString(), InvalidArgument);
}

TEST(FlexDataScalars, NumbersKeepTheirLowBits) {
  // 300 is 0x12C, and its low byte 0x2C is 44. Integers are cut down to the width asked for, not
  // clamped.
  EXPECT_EQ(FlexData(int32_t{300}).asInt8(), 44);
  EXPECT_EQ(FlexData(int8_t{-1}).asUInt8(), 255);
  // A signed source is extended with its sign, so -1 fills all 64 bits. The UInt32 in the next
  // line is extended with zeros and stays 4294967295.
  EXPECT_EQ(FlexData(int8_t{-1}).asUInt64(), UINT64_MAX);
  EXPECT_EQ(FlexData(UINT32_MAX).asInt64(), 0xFFFFFFFF);
  // Floats drop their fraction towards zero, then keep their low bits: 300.5 becomes 300 and then
  // 44. -2147483648.5 becomes -2^31, whose low 16 bits are 0.
  EXPECT_EQ(FlexData(-1.9).asInt16(), -1);
  EXPECT_EQ(FlexData(300.5f).asInt8(), 44);
  EXPECT_EQ(FlexData(-2147483648.5).asInt16(), 0);
  EXPECT_EQ(FlexData(-1.5).asUInt16(), 65535);
  EXPECT_EQ(FlexData(0x1p40 + 3).asUInt32(), 3u);
  EXPECT_EQ(FlexData(0x1p63).asUInt64(), 0x8000000000000000);
  // 2048 is the distance between neighbouring doubles at 2^63, so this is the next one up. It is
  // too large for a signed 64-bit integer and must convert exactly all the same.
  EXPECT_EQ(FlexData(0x1p63 + 2048).asUInt64(), 0x8000000000000800);
  // UINT64_MAX has more digits than a double holds and rounds up to 2^64.
  EXPECT_EQ(FlexData(UINT64_MAX).asDouble(), 0x1p64);
  EXPECT_EQ(FlexData(uint64_t{1} << 63).asSingle(), 0x1p63f);
  EXPECT_EQ(FlexData(0.1).asSingle(), 0.1f);
}

TEST(FlexDataScalars, FloatsOutOfRangeGiveTheNearestLimitAndNaNZero) {
  // The limit applies once the number is beyond a wider integer, not the target itself: 300.5 is
  // cut to its low byte, but 2^31 no longer fits in 32 signed bits and gives 127.
  EXPECT_EQ(FlexData(0x1p31).asInt8(), INT8_MAX);
  EXPECT_EQ(FlexData(0x1p31).asInt32(), INT32_MAX);
  EXPECT_EQ(FlexData(-0x1p31 - 1).asInt16(), INT16_MIN);
  EXPECT_EQ(FlexData(0x1p63).asInt64(), INT64_MAX);
  // For UInt32 the wider integer has 64 signed bits, which is why 2^40 + 3 keeps its low bits
  // above while 2^63 gives the limit.
  EXPECT_EQ(FlexData(0x1p63).asUInt32(), UINT32_MAX);
  EXPECT_EQ(FlexData(0x1p64).asUInt64(), UINT64_MAX);
  EXPECT_EQ(FlexData(-HUGE_VAL).asUInt64(), 0u);
  EXPECT_EQ(FlexData(-HUGE_VALF).asInt64(), INT64_MIN);
  // Between floats there is no largest finite value to stop at: what is too large for a Single
  // becomes infinity.
  EXPECT_EQ(FlexData(1e300).asSingle(), HUGE_VALF);
  EXPECT_EQ(FlexData(std::nan("")).asInt32(), 0);
  EXPECT_EQ(FlexData(std::nanf("")).asUInt64(), 0u);
}

TEST(FlexDataScalars, ConvertsEveryPairOfElementTypesAtAnyAlignment) {
  // 1 and 100 in each type.
  const std::pair<Code, std::string> types[] = {
      {Code::Bool8, "01 64"},
      {Code::Int8, "01 64"},
      {Code::UInt8, "01 64"},
      {Code::Int16, "0100 6400"},
      {Code::UInt16, "0100 6400"},
      {Code::Int32, "01000000 64000000"},
      {Code::UInt32, "01000000 64000000"},
      {Code::Int64, "0100000000000000 6400000000000000"},
      {Code::UInt64, "0100000000000000 6400000000000000"},
      {Code::Single, "0000803F 0000C842"},
      {Code::Double, "000000000000F03F 0000000000005940"},
  };
  // Bool8 takes part as a plain number here: 100 stays 0x64 in both directions and is not turned
  // into FF.
  for (const auto& [from, sourceDigits] : types) {
    for (const auto& [to, targetDigits] : types) {
      // The elements start one byte into the vector, so the wider types can't count on an aligned
      // address. The EE on either side of the target shows a write outside its two elements.
      const Bytes source = FromHex("EE" + sourceDigits);
      const Bytes expected = FromHex("EE" + targetDigits + "EE");
      Bytes target(expected.size(), 0xEE);
      FlexData::convertElements(2, from, ElementPlace::Buffer, &source[1], to, ElementPlace::Caller,
                                &target[1]);
      EXPECT_EQ(target, expected) << "from " << sourceDigits;
    }
  }
  // The types are checked first, so a wrong one is refused even with no elements and null
  // pointers.
  for (auto [from, to] : {std::pair(Code::Bool16, Code::Int8), {Code::Int8, Code::NoValue}}) {
    EXPECT_THROW(FlexData::convertElements(0, from, ElementPlace::Caller, nullptr, to,
                                           ElementPlace::Buffer, nullptr),
                 InvalidArgument);
  }
}

TEST(FlexDataScalars, FixedPointIsReducedToItsWordLength) {
  // With 12 bits, 0x0FFF has its sign bit set and reads as -1 if signed; unsigned, 0xFFFF is cut
  // to 4095. 0xF7FF is cut to 0x7FF, whose sign bit is clear, so it is 2047 although the bits
  // above it are set. A word length of 0 gives back 255 as stored.
  const struct {
    FixedPointFormat format;
    uint64_t stored;
    int64_t expected;
  } cases[] = {
      {{true, false, 12, 4}, 0x0FFF, -1},    {{false, true, 12, -4}, 0xFFFF, 4095},
      {{true, true, 12, 4}, 0xF7FF, 2047},   {{true, false, 0, 0}, 0xFF, 255},
      {{true, true, 64, 0}, UINT64_MAX, -1},
  };
  for (const auto& c : cases) {
    FlexData value;
    // The flag passed in is true for each case, so the getter can report it only where the format
    // has a place for it.
    value.setFixedPoint64(c.format, c.stored, true);
    FixedPointFormat format;
    int64_t number = 0;
    bool overflow = false;
    value.getFixedPointAsInt64(format, number, &overflow);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(number, c.expected);
    EXPECT_EQ(overflow, c.format.hasOverflowStatus);
  }
}

TEST(FlexDataScalars, FixedPointChecksItsSizes) {
  // One bit more than the 64-bit setter can take. The number then takes 16 bytes rather than the 9
  // that would hold 65 bits, so buffers of 15 bytes are refused in both directions.
  FixedPointFormat format{.wordLength = 65};
  const Bytes bits(16, 0xAB);
  FlexData value;
  EXPECT_EQ(MessageOf<InvalidArgument2>([&] { value.fixedPointByteCount(); }),
            "Invalid argument(s): Not a fixed-point FlexData");
  EXPECT_EQ(MessageOf<InvalidArgument2>([&] { value.setFixedPoint64(format, 0, false); }),
            "Invalid argument(s): Can't specify word length of > 64 bits with a function that "
            "takes a 64-bit type for the type");
  EXPECT_THROW(value.setFixedPoint(format, ByteView(bits.data(), 15), false), BufferUnderflow);
  EXPECT_THROW(value.setFixedPoint({.wordLength = 32769}, ByteView(bits), false), InvalidArgument);

  value.setFixedPoint(format, ByteView(bits), false);
  Bytes read(16);
  EXPECT_THROW(value.getFixedPoint(format, read.data(), 15), BufferOverflow);
  value.getFixedPoint(format, read.data(), 16);
  // The bytes come back as given, including the bits above the 65th: this pair of calls does not
  // reduce to the word length as getFixedPointAsInt64 does.
  EXPECT_EQ(read, bits);
  int64_t number = 0;
  EXPECT_EQ(MessageOf<OutOfRange2>([&] { value.getFixedPointAsInt64(format, number); }),
            "Out of range: Fixed-point number has word-length > 64");
}

}  // namespace
}  // namespace kq::vel
