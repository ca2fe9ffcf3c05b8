#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/VarData.h"
#include "quarn/hxstatic/VarDataSamples.h"

namespace kq::test {
namespace {

using Type = VarDataType;
using V = VarData;
using vel::DeserializationError;

struct Sample {
  V value;
  std::string compact;
  std::string full = compact;
};

std::vector<Sample> Samples() {
  const std::string zeros = "00000000 00000000";
  const auto time = vel::AbsTime::fromParts(-2, 0x0102030405060708);
  return {
      {Changed({}, Type::Empty), "00000000", "00000000" + zeros},
      {V(), "01000000", "01000000" + zeros},
      {V::newReserved8(), "08000000", "08000000" + zeros},
      {V::newReserved11(), "0B000000", "0B000000" + zeros},
      {V(true), "02000000 01"},
      {V(1.0, VarDataNumberFormat::Int32), "03000300 000000000000F03F"},
      {Made(&V::setDateTime, 0x0102), "04000000 0201000000000000"},
      {Made(&V::setOpaque32, 7), "0D000000 07000000", "0D000000 07000000 00000000"},
      {Made(&V::setUInt64, 0x8000000000000001), "11000000 0100000000000080"},
      {V("abc"), "05100000 03000000 616263"},
      {V(""), "05100000 00000000"},
      {V(u"a\u20AC"), "06100000 02000000 6100 AC20"},
      {RawOf({0, 0xFF}), "09100000 02000000 00FF"},
      {V::newCell(1, 2, V(true)), "0A100000 0100 0200 02000000 01"},
      {V::newCell(0, 0, V()), "0A100000 00000000 01000000", "0A100000 00000000 01000000" + zeros},
      {DictionaryOf({{V("k"), V(true)}, {V(false), V(u"v")}}),
       "0C100000 02000000 02000000 00 06100000 01000000 7600 05100000 01000000 6B 02000000 01"},
      {V::newTimestamp(time), "0F100000 0807060504030201 FEFFFFFFFFFFFFFF"},
      {V::newTimeValue(time), "10100000 0807060504030201 FEFFFFFFFFFFFFFF"},
      {Changed(V(true), Type::GXVariant), "12100000 02000000 0400 2100 01000000 01"},
      {V(vel::FlexData(int8_t{5})), "13100000 08000000 0001 0500"},
      {V(vel::FlexData()), "13100000 00000000"},
      {VectorOf({V(), V()}), "07300000 02000000 01000000 01000000",
       "07300000 02000000 01000000" + zeros + "01000000" + zeros},
      {VectorOf({}), "07300000 00000000"},
  };
}

// The value that is all of `bytes`.
V Read(const Bytes& bytes, bool compact = V::kCompact) {
  V value("replaced");
  const uint8_t* cursor = bytes.data();
  value.deserialize(cursor, bytes.data() + bytes.size(), compact);
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  return value;
}

TEST(VarDataForms, EveryKindHasItsExactBytes) {
  for (const Sample& sample : Samples()) {
    for (const bool compact : {V::kCompact, V::kFull}) {
      const Bytes bytes = FromHex(compact ? sample.compact : sample.full);
      SCOPED_TRACE(Hex(bytes));
      EXPECT_EQ(Form(sample.value, compact), Hex(bytes));
      EXPECT_EQ(sample.value.serializedSize(compact), bytes.size() + 4);
      const V read = Read(bytes, compact);
      EXPECT_EQ(read, sample.value);
      EXPECT_EQ(read.typeWord(), sample.value.typeWord());
    }
  }
}

TEST(VarDataForms, EveryShorterRangeIsRefused) {
  for (const Sample& sample : Samples()) {
    const Bytes whole = FromHex(sample.full);
    for (auto cut = whole.begin(); cut != whole.end(); ++cut) {
      Bytes part(whole.begin(), cut);
      SCOPED_TRACE(Hex(part));
      V value("kept");
      const uint8_t* input = part.data();
      EXPECT_THROW(value.deserialize(input, input + part.size(), V::kFull), DeserializationError);
      EXPECT_EQ(value, V("kept"));
      EXPECT_EQ(input, part.data());

      // The size given is too small, so that the check of each field is what stops the writer.
      uint8_t* output = part.data();
      EXPECT_THROW(sample.value.serialize(output, output + part.size(), 0, V::kFull),
                   vel::BufferOverflow);
    }
  }
}

TEST(VarDataForms, InputIsNormalised) {
  EXPECT_EQ(Form(Read(FromHex("02000000 07"))), "02 00 00 00 01");
  EXPECT_EQ(Read(FromHex("01000000 0102030405060708"), V::kFull), V());
  EXPECT_EQ(Read(FromHex("0E100000 02000000 03000000 04000000" + std::string(48, 'A'))), V());
  EXPECT_EQ(Read(FromHex("0E100000 00000100 00000100 05000000")), V());  // The size wraps to 0.
  EXPECT_EQ(Read(FromHex("0C100000 02000000 01000000 02000000 00 01000000 02000000 01")),
            DictionaryOf({{V(), V(true)}}));
  EXPECT_EQ(Form(Read(FromHex("13100000 07000000 0001 05"))), Form(V(vel::FlexData(int8_t{5}))));
}

TEST(VarDataForms, ACodeWithoutAMeaningIsWrittenAsNull) {
  for (const Type type : {Type{5}, Type{0x1234}, Type::SkippedBlock}) {
    EXPECT_EQ(Form(Changed({}, type)), Form(V()));
    EXPECT_EQ(Form(Changed({}, type), V::kFull), Form(V(), V::kFull));
  }
}

TEST(VarDataForms, MalformedInputIsADeserializationError) {
  for (const char* digits : {
           "05000000 0000000000000000", "12000000 0000000000000000", "07100000 00000000",
           "05100000 FFFFFFFF 61", "06100000 01000080 6100", "09100000 FFFFFFFF 61",
           "07300000 FFFFFFFF 01000000", "0C100000 FFFFFFFF 01000000 01000000",
           "0E100000 01000000 01000000 02000000 00", "12100000 00000080 00000000",
           "13100000 02000000",            // A FlexData shorter than its own length word.
           "13100000 08000000 0020 0100",  // One with an entry of an undefined kind.
       }) {
    EXPECT_THROW(Read(FromHex(digits)), DeserializationError) << digits;
  }
}

TEST(VarDataForms, NestingIsLimited) {
  const struct {
    const char *opening, *closing;
  } containers[] = {{"07300000 01000000", ""},
                    {"0A100000 0100 0200", ""},
                    {"0C100000 01000000 01000000", ""},
                    {"0C100000 01000000", "01000000"}};
  for (const auto& container : containers) {
    const auto nested = [&](int depth) {
      std::string opening, closing;
      for (; depth != 0; --depth) {
        opening += container.opening;
        closing += container.closing;
      }
      return FromHex(opening + "01000000" + closing);
    };
    EXPECT_EQ(Form(Read(nested(128))), Hex(nested(128)));
    EXPECT_THROW(Read(nested(129)), DeserializationError);
    EXPECT_THROW(Read(nested(100'000)), DeserializationError);
  }
}

TEST(VarDataForms, NestingIsLimitedInsideAFlexDataToo) {
  Bytes bytes = FromHex("13100000");
  for (uint32_t total = 6 * 50'000; total != 0; total -= 6) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<uint8_t>(total >> shift));
    const Bytes code = FromHex(total == 6 ? "0100" : "0209");  // Void, inside Variants.
    bytes.insert(bytes.end(), code.begin(), code.end());
  }
  EXPECT_THROW(Read(bytes), DeserializationError);

  bytes.erase(bytes.begin() + 4, bytes.end() - 6 * 100);
  EXPECT_EQ(Read(bytes).plainValue(), V());
}

TEST(VarDataForms, FromBytesReportsWhatItConsumed) {
  const Bytes bytes = FromHex("02000000 01 FFFF");
  uint32_t consumed = 0;
  EXPECT_EQ(V::fromBytes(bytes.data(), 7, consumed, V::kFull), V(true));
  EXPECT_EQ(consumed, 5U);
  EXPECT_THROW(V::fromBytes(bytes.data(), 4, consumed, V::kFull), DeserializationErrorException);
  EXPECT_EQ(consumed, 0U);
}

TEST(VarDataForms, FramesAreAppendedBehindWhatIsThere) {
  vel::AutoBuffer buffer;
  V().appendFramedTo(buffer);
  const vel::AutoBuffer sharer = buffer;
  V(true).appendFramedTo(buffer);
  EXPECT_EQ(Hex(buffer.view()), Hex(FromHex("04000000 01000000 05000000 02000000 01")));
  EXPECT_EQ(sharer.size(), 8U);

  Bytes room(16);
  for (const uint32_t wrongSize : {0U, 8U, 17U}) {
    uint8_t* cursor = room.data();
    EXPECT_THROW(V(true).serializeFramed(cursor, cursor + room.size(), wrongSize, V::kCompact),
                 vel::BufferOverflow);
  }
}

TEST(VarDataForms, AFrameBoundsItsValue) {
  const struct {
    const char* digits;
    bool valid;
    ptrdiff_t skipped;
  } cases[] = {
      {"07000000 02000000 01 FFFF EE", true, 11},  // Longer than its value.
      {"04000000 02000000 01", false, 8},          // Shorter than its value.
      {"FFFFFFFF 02000000 01", false, 9},          // Longer than the input.
      {"04000000 05000000 EE", false, 8},         {"040000", false, 0},
  };
  for (const auto& [digits, valid, skipped] : cases) {
    SCOPED_TRACE(digits);
    const Bytes bytes = FromHex(digits);
    const uint8_t* cursor = bytes.data();
    V value("replaced");
    value.deserializeFramedOrNull(cursor, static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(value, valid ? V(true) : V());
    EXPECT_EQ(cursor - bytes.data(), skipped);

    if (valid) continue;
    cursor = bytes.data();
    EXPECT_THROW(value.deserializeFramed(cursor, cursor + bytes.size(), V::kCompact),
                 DeserializationError);
  }
}

TEST(VarDataForms, AValueBeyondFourGibibytesHasSizeZeroAndAppendsNothing) {
  const V mebibyte = RawOf(Bytes(1 << 20));
  V huge;
  for (uint32_t i = 0; i < 4096; ++i) huge.setElement(i, mebibyte);

  EXPECT_THROW(huge.payloadSize(V::kFull), vel::OutOfRange);
  EXPECT_EQ(huge.serializedSize(V::kFull), 0U);
  EXPECT_EQ(huge.compactPayloadSize(), 0U);
  vel::AutoBuffer buffer;
  EXPECT_FALSE(huge.appendTo(buffer, V::kFull));
  EXPECT_FALSE(huge.appendFramedTo(buffer));
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace kq::test
