/*
 * Checks the functions that measure, search and write binary type descriptors and the data they
 * describe. Descriptors are given as hex with the low byte first, so "0204" is code 0x0402.
 * Lengths are 32-bit sums taken from the input, so each case that would wrap or pass the end must
 * throw instead. Writers must check the room before they touch it.
 */
#include <gtest/gtest.h>

#include "kq/vel/flex/FdMeasure.h"
#include "kq/vel/flex/FdWaveform.h"
#include "kq/vel/flex/FlexBytes.h"

namespace kq::vel {
namespace {

using namespace test;
using Code = FdTypeCode;

const uint8_t* End(const Bytes& bytes) { return bytes.data() + bytes.size(); }

uint32_t LengthOf(const char* entry) {
  const Bytes bytes = FromHex(entry);
  return fd::EntryLength(bytes.data(), End(bytes));
}

// `data` is null for none at hand.
uint32_t SizeOf(const std::string& descriptor, const char* data) {
  // The data follows its descriptor in one buffer, and a single end bounds both.
  const Bytes bytes = FromHex(descriptor + (data ? data : ""));
  return fd::DataSize(bytes.data(), data ? bytes.data() + FromHex(descriptor).size() : nullptr,
                      End(bytes));
}

TEST(FdDescriptor, ClassifiesCodes) {
  for (uint16_t code : {0x0100, 0x0305, 0x0402, 0x0500})
    EXPECT_TRUE(fd::IsNumeric(Code{code})) << code;
  for (uint16_t code : {0x0001, 0x0102, 0x0202, 0x0504, 0x0800, 0x0900})
    EXPECT_FALSE(fd::IsNumeric(Code{code})) << code;

  const std::pair<uint16_t, uint32_t> sizes[] = {
      {0x0001, 0}, {0x01FF, 1}, {0x0202, 2}, {0x0305, 4}, {0x0402, 8}, {0x0504, 16}, {0x0600, 32},
      {0x0700, 0}, {0x0800, 0}, {0x0802, 0}, {0x0900, 4}, {0x0902, 8}, {0x0A00, 4},  {0x0B00, 0}};
  for (auto [code, size] : sizes) EXPECT_EQ(fd::FixedDataSize(Code{code}), size) << code;

  // The size is the smallest power of two in bytes that holds the bits: 17 bits need 3 bytes and
  // get 4.
  const std::pair<uint16_t, uint32_t> words[] = {{0, 1},  {8, 1},  {9, 2},   {17, 4},
                                                 {33, 8}, {64, 8}, {65, 16}, {32768, 4096}};
  for (auto [bits, bytes] : words) EXPECT_EQ(fd::FixedPointBytes(bits), bytes) << bits;
}

TEST(FdDescriptor, MeasuresEntries) {
  // An offset counts from its own field, so the 6 stored at byte 4 ends the entry at 10, and the
  // 0E at byte 10 ends it at 24. An explicit length leaves out only the 2-byte code: 0xFFFFFFFD +
  // 2 still fits, while 0xFFFFFFFE + 2 wraps.
  const std::pair<const char*, uint32_t> lengths[] = {
      {"0204", 2},
      {"0208", 10},
      {"0008 0200 06000000", 10},
      {"0108 0200 06000000 0001 0E000000", 24},
      {"0240 FDFFFFFF", 0xFFFFFFFF},
      {"0180", 2},
      {"0020", 0},
  };
  for (auto [entry, length] : lengths) EXPECT_EQ(LengthOf(entry), length) << entry;
  for (const char* entry : {"02", "0240 FEFFFFFF", "0240 0600", "0008 0100 FCFFFFFF", "0108 0000",
                            "0108 0100 FCFFFFFF", "0108 0200 FF000000 0001 06000000"})
    EXPECT_THROW(LengthOf(entry), SyntaxError) << entry;
}

TEST(FdDescriptor, MeasuresData) {
  // Without data, arrays count as their dimensions alone, so three of them take 12 bytes. With
  // data, elements are padded to an even size: strings of 1 and 3 bytes, each behind a 4-byte
  // length, take 6 and 8, which with the dimension makes 18. One dimension of zero makes the array
  // empty, even where the others would overflow.
  const struct {
    const char* descriptor;
    const char* data;
    uint32_t size;
  } cases[] = {
      {"0209", nullptr, 8},
      {"0009", nullptr, 4},
      {"000A", nullptr, 4},
      {"0008 0300 06000000 0204", nullptr, 12},
      {"0108 0200 06000000 0201 06000000 0009", nullptr, 6},
      {"0208 00FF 1100 00000000", nullptr, 6},
      {"0204", "", 0},
      {"0009", "03000000", 7},
      {"0309", "03000000", 7},
      {"010A", "03000000", 10},
      {"0209", "20000000", 32},
      {"0509", "FFFF 0200 0161 026263", 9},
      {"0008 0100 06000000 0001", "03000000", 7},
      {"0008 0000 06000000 0204", "00", 8},
      {"0008 0300 06000000 0009", "FFFFFFFF FFFFFFFF 00000000", 12},
      {"0008 0100 06000000 0009", "02000000 01000000 6100 03000000", 18},
      {"0008 0100 0E000000 0108 0100 06000000 0001", "04000000 0100 0200 0300", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeOf(c.descriptor, c.data), c.size) << c.descriptor;

  // The first four wrap past 32 bits, as with 65536 * 65536 or 0x20000000 * 8. The next two lack a
  // second dimension or claim a string longer than the input.
  const std::pair<const char*, const char*> malformed[] = {
      {"0009", "FCFFFFFF"},
      {"000A", "FEFFFF7F"},
      {"0008 0200 06000000 0100", "00000100 00000100"},
      {"0008 0100 06000000 0204", "00000020"},
      {"0008 0200 06000000 0204", "01000000"},
      {"0008 0100 06000000 0009", "02000000 09000000 6100"},
      {"0108 0200 06000000 0204 06000000 0204", "0000"},
  };
  for (auto [descriptor, data] : malformed)
    EXPECT_THROW(SizeOf(descriptor, data), SyntaxError) << descriptor;
}

TEST(FdDescriptor, SearchesOnlyTheLeadingEntries) {
  // The leading entries end at byte 32, where the main entry of 2 bytes begins. The last entry
  // lies behind it, so looking for 9 finds nothing.
  const Bytes bytes = FromHex("0180 0740 04000000" + kAttributeA + "0002 0940");
  const uint8_t* p = bytes.data();
  EXPECT_EQ(fd::SkipLeadingEntries(p, End(bytes)), p + 32);
  EXPECT_EQ(fd::EntryEndOffset(p, p + 32, End(bytes)), 34u);
  EXPECT_EQ(fd::NextEntryCode(p + 2, End(bytes)), Code::AttributeEntry);
  EXPECT_EQ(fd::EntryBody(p, Code{7}, End(bytes)), p + 4);
  EXPECT_EQ(fd::EntryBody(p, Code{9}, End(bytes)), nullptr);
  EXPECT_EQ(fd::NamedAttributeBody(p, "a", End(bytes)), p + 10);
  for (const char* name : {"A", "ab", ""})
    EXPECT_EQ(fd::FindNamedAttribute(p, name, End(bytes)), nullptr) << name;
}

TEST(FdDescriptor, WritesNothingThatDoesNotFit) {
  // The filler is not zero, so even a stray zero byte would show in the final comparison.
  Bytes room(7, 0xEE);
  uint8_t* p = room.data();
  EXPECT_THROW(fd::Write(p, p + 5, Code::Int32, 1), SyntaxError);
  EXPECT_THROW(fd::WriteAnsiString(p, End(room), "abc"), SyntaxError);
  EXPECT_THROW(fd::WriteWideString(p, p + 3, u""), SyntaxError);
  EXPECT_THROW(fd::WriteWideString(p, End(room), u"ab"), BufferOverflow);
  EXPECT_THROW(fd::WriteTimestamp(p, AbsTime(), End(room)), SyntaxError);
  EXPECT_THROW(fd::WriteWaveformDescriptor(p, End(room), Code::Int8), SyntaxError);
  EXPECT_THROW(fd::WriteWaveformTail(p, End(room), nullptr), SyntaxError);
  EXPECT_THROW(fd::CopyTemplate(p, End(room), ByteView(p, 2), 3), BufferOverflow);
  EXPECT_EQ(room, Bytes(7, 0xEE));
}

TEST(FdDescriptor, ChecksItsArithmetic) {
  uint8_t block[4] = {};
  // One past the last byte is a valid result. A negative step is refused even though it would land
  // on the start of the block.
  EXPECT_EQ(fd::OffsetPointer(block + 2, block, block + 4, 2), block + 4);
  EXPECT_THROW(fd::OffsetPointer(block + 2, block, block + 4, 3), OutOfRange);
  EXPECT_THROW(fd::OffsetPointer(block + 2, block, block + 4, -2), OutOfRange);
  EXPECT_THROW(fd::RoundEven(0xFFFFFFFF), OutOfRange);
  // From 1, these go below zero, reach 2^32, or overflow 64 bits if simply added.
  for (int64_t delta : {int64_t{-2}, int64_t{0xFFFFFFFF}, INT64_MAX, INT64_MIN})
    EXPECT_THROW(fd::AdjustSize(1, delta), OutOfRange) << delta;
  // A waveform takes 48 bytes besides its samples, and 0xFFFFFFD0 + 48 is exactly 2^32.
  EXPECT_EQ(fd::WaveformDataSize(6, nullptr), 54u);
  EXPECT_THROW(fd::WaveformDataSize(0xFFFFFFD0, nullptr), OutOfRange);
}

}  // namespace
}  // namespace kq::vel
