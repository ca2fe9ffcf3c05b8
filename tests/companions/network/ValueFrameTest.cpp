#include "network/wire/ValueFrame.h"

#include <gtest/gtest.h>

#include "kq/vel/flex/FlexData.h"
#include "network/wire/Codec.h"
#include "support/Bytes.h"
#include "support/System.h"

namespace kq::wire {
namespace {

using test::Bytes;
using test::FromHex;
using test::Hex;

Bytes CompactForm(const VarData& value) {
  const OutgoingValue outgoing(value);
  Bytes bytes(outgoing.size());
  outgoing.encode(bytes);
  return bytes;
}

// Every kind of value, each inside containers too.
std::vector<VarData> Values() {
  VarData dictionary = VarData::newDictionary();
  dictionary.insert(VarData("key"), VarData(1.5));
  dictionary.insert(VarData(2.0), VarData(u"wide"));
  VarData vector;
  vector.setElement(0, dictionary);
  vector.setElement(2, VarData::newCell(1, 2, VarData(true)));
  const uint16_t words[] = {4, 0x0A, 0, 0};
  const uint8_t data[] = {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18};
  vel::FlexData waveform(3.25);
  waveform.setAttribute("unit", vel::FlexData(vel::WideString(u"m")));
  return {VarData(),
          VarData(false),
          VarData(-2.5, VarDataNumberFormat::Int16),
          VarData::Bits32(0xF00D),
          VarData::newTimestamp(vel::AbsTime::fromParts(5, 7)),
          VarData("text"),
          VarData::newRaw(data, sizeof data),
          VarData::newGXVariant(words, 4, data, sizeof data),
          VarData(vel::FlexData()),
          VarData(waveform),
          dictionary,
          vector};
}

// The frame check stands in for the library's reader: what one refuses, so does the other, so
// that an engine never passes on what would end a subscriber's connection.
TEST(ValueFrame, AcceptsExactlyWhatTheReaderDecodes) {
  std::vector<Bytes> inputs;
  for (const VarData& value : Values()) {
    const Bytes bytes = CompactForm(value);
    for (size_t size = 0; size <= bytes.size(); ++size)
      inputs.emplace_back(bytes.begin(), bytes.begin() + size);
    inputs.push_back(bytes);
    inputs.back().push_back(0);
  }
  for (const char* digits : {
           "0E100000 02000000 03000000 01000000 AABBCCDDEEFF",  // A block to skip, of 6 bytes.
           "0E100000 00000080 02000000 00000000",               // One whose size wraps to 0.
           "63000000",                                          // An unknown type.
           "13100000 03000000 AA",                              // A FlexData shorter than 4.
           "12100000 02000000 0100",                            // A descriptor cut short.
       })
    inputs.push_back(FromHex(digits));

  for (const Bytes& bytes : inputs)
    EXPECT_EQ(HoldsValue(bytes), DecodeValue(bytes).has_value()) << Hex(bytes);
}

TEST(ValueFrame, RefusesMoreContainersInsideEachOtherThanTheReader) {
  for (const uint32_t depth : {kMaxVarDataNesting, kMaxVarDataNesting + 1}) {
    Bytes bytes;
    for (uint32_t i = 0; i < depth; ++i) bytes.insert(bytes.end(), {0x0A, 0x10, 0, 0, 1, 0, 2, 0});
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    EXPECT_EQ(HoldsValue(bytes), depth <= kMaxVarDataNesting) << depth;
    EXPECT_EQ(HoldsValue(bytes), DecodeValue(bytes).has_value()) << depth;
  }
}

// Eight bytes on the wire, each many times that once decoded.
Bytes EmptyDictionaries(uint32_t count) {
  Bytes bytes = FromHex("07300000");
  bytes.resize(sizeof(uint32_t) * (2 + 2 * size_t{count}));
  std::memcpy(bytes.data() + 4, &count, sizeof count);
  for (size_t at = 8; at < bytes.size(); at += 8) bytes[at] = 0x0C, bytes[at + 1] = 0x10;
  return bytes;
}

TEST(ValueFrame, MeasuresTheDecodedFormAndRefusesOneBeyondTheLimit) {
  EXPECT_EQ(DecodedSize(CompactForm(VarData(1.0))), 0U);
  // Nothing but the bytes of the outermost value, whatever its size.
  EXPECT_EQ(DecodedSize(CompactForm(VarData("text"))), 4U);

  const uint64_t each = DecodedSize(EmptyDictionaries(1)).value();
  EXPECT_GE(each, 64U);  // Far more than the eight bytes: a node, a value and an object.
  const auto fitting = static_cast<uint32_t>(kMaxDecodedSize / each);
  EXPECT_EQ(DecodedSize(EmptyDictionaries(fitting)), fitting * each);
  EXPECT_FALSE(DecodedSize(EmptyDictionaries(fitting + 1)));
}

// Were it less, a subscriber could be made to hold more than the limit.
TEST(ValueFrame, TheDecodedSizeIsNoLessThanWhatDecodingTakes) {
  constexpr uint32_t kCopies = 20'000;
  // For the outermost value's own object, which the figure leaves out.
  constexpr uint64_t kOutermost = 1024;
  for (const VarData& one : Values()) {
    VarData copies;
    for (uint32_t index = 0; index < kCopies; ++index) copies.setElement(index, one);
    const Bytes bytes = CompactForm(copies);
    const uint64_t size = DecodedSize(bytes).value();
    const std::optional<uint64_t> before = test::HeapBytesInUse();
    if (!before) GTEST_SKIP() << "the heap doesn't tell what it has given out";
    const std::optional<VarData> decoded = DecodeValue(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_LE(test::HeapBytesInUse().value() - *before, size + kOutermost) << Hex(CompactForm(one));
  }
}

TEST(ValueFrame, AnUpdateEncodedOnceIsWhatEachReceiverWouldBeSent) {
  const Bytes large(40000, 0x5A);
  // Small ones are kept whole: 29 bytes of value make 64 in all, 30 one more.
  for (const size_t size : {size_t{0}, size_t{2}, size_t{29}, size_t{30}, large.size()}) {
    const ValueBytes value(large.data(), size);
    const Update update{7, 3, 0x40, vel::AbsTime::fromParts(2, 3), value};
    ByteQueue one;
    Append(one, update);
    Append(one, Update{update.item + 1, 4, update.quality, update.timestamp, value});
    const SharedUpdate shared(update.quality, update.timestamp, value);
    ByteQueue whole;
    shared.appendTo(whole, update.item, update.epoch);
    shared.appendTo(whole, update.item + 1, 4);
    EXPECT_EQ(Hex(whole.bytes()), Hex(one.bytes())) << value.size();

    one.clear();
    Append(one, update);
    ByteQueue head;
    shared.appendHeadTo(head, update.item, update.epoch);
    head.append(value);
    EXPECT_EQ(Hex(head.bytes()), Hex(one.bytes())) << value.size();
  }
}

}  // namespace
}  // namespace kq::wire
