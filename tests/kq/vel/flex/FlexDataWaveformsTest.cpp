/*
 * Checks how FlexData stores waveforms, alone and in arrays, against hex forms put together from
 * the pieces below. A waveform is a cluster of five parts: start time, sample interval, sample
 * array, error cluster and a variant for attributes; a metadata attribute in front names the
 * sample type. The tests build values from samples or from packed records, which are 24 bytes of
 * timing followed by the samples. Reading goes into buffers prefilled with 0xEE, so that a stray
 * write shows.
 */
#include <gtest/gtest.h>

#include "kq/vel/flex/FlexBytes.h"

namespace kq::vel {
namespace {

using namespace test;
using Code = FdTypeCode;

// In the byte form the fraction, 1, comes before the seconds, 2, each with its least significant
// byte first.
const AbsTime kT0 = AbsTime::fromParts(2, 1);
// kT0, and a dt of 0.5.
const std::string kTiming = "0100000000000000 0200000000000000 000000000000E03F";
// Status false with its pad byte, code 0 and an empty text.
const std::string kNoError = "0000 00000000 00000000";

// The length 0x32 is 50: 4 for itself, 20 for the name entry, 16 for the cluster type and 10 for
// the data, of which the type id is the last 2. An id of another width would make the length
// wrong.
std::string Metadata(const std::string& typeId) {
  return "0240 32000000 0340 12000000 0009 07000000 5F4B515F4D445400"
         "0108 0200 06000000 0009 06000000 0002 03000000 4D445400" +
         typeId;
}

// Expects a two-byte type code, as the lengths around it are fixed: 0x0E is 4 + 2 + 2 + 4 + 2 for
// the sample array.
std::string WaveformEntry(const std::string& sampleType) {
  return "0108 0500 06000000 0405 06000000 0204 0E000000 0008 0100 06000000" + sampleType +
         "1A000000 0108 0300 06000000 0201 06000000 0003 06000000 0009 06000000 0209";
}

const std::string kDescriptor = Metadata("0B00") + WaveformEntry("0101");
// 0x76 is 118: 52 bytes of metadata entry, 62 of waveform entry and 4 for the length itself.
const std::string kArrayEntry = "0008 0100 76000000" + kDescriptor;
const std::string kThreeSamples = kTiming + "03000000 01020300" + kNoError + kNoValueForm;
const uint8_t kSamples[] = {1, 2, 3};

TEST(FlexDataWaveforms, WaveformReplacesTheAttributesWithItsMetadata) {
  FlexData value = Used();
  value.setAttribute("a", FlexData(true));
  value.setWaveform(Code::UInt8, 3, kT0, 0.5, kSamples);
  EXPECT_EQ(value, Flex(kDescriptor + kThreeSamples));
  EXPECT_TRUE(value.isWaveform());
  EXPECT_FALSE(value.isWaveformArray());
  EXPECT_EQ(value.waveformElementType(), Code::UInt8);
  EXPECT_EQ(value.waveformSampleCount(), 3u);
  EXPECT_EQ(value.attributeNames(), Vector<AnsiString>{"_KQ_MDT"});

  // A record carries neither a sample count nor padding, so the count has to come from the
  // argument.
  const Bytes record = FromHex(kTiming + "010203");
  EXPECT_EQ(FlexData(Code::UInt8, 3, record.data(), record.data() + record.size()), value);
}

TEST(FlexDataWaveforms, MetadataNamesTheSampleType) {
  const std::pair<Code, int16_t> ids[] = {{Code::Int8, 14},   {Code::UInt8, 11}, {Code::Int16, 2},
                                          {Code::UInt16, 12}, {Code::Int32, 15}, {Code::UInt32, 13},
                                          {Code::Single, 5},  {Code::Int64, 19}, {Code::UInt64, 20},
                                          {Code::Double, 3},  {Code::NoValue, 0}};
  for (auto [type, id] : ids) {
    EXPECT_EQ(FlexData(type, 0, kT0, 0.5, nullptr).getAttribute("_KQ_MDT"),
              FlexData(Vector<FlexData>{FlexData("MDT", 3), FlexData(id)}));
  }
  // These types have no id in the table above and are refused even for zero samples.
  for (Code type : {Code::Bool8, Code::Timestamp, Code::String})
    EXPECT_THROW(FlexData(type, 0, kT0, 0.5, nullptr), InvalidArgument);
  // 0x20000000 doubles of 8 bytes make 2^32 bytes, too many for a 32-bit length. The refusal has
  // to come before the samples are read, as kSamples holds three bytes.
  EXPECT_THROW(FlexData(Code::Double, 0x20000000, kT0, 0.5, kSamples), OutOfRange);
}

TEST(FlexDataWaveforms, IsRecognisedByItsTypeEntryAlone) {
  // The metadata entry is left out, so recognition can't rest on it.
  EXPECT_TRUE(Flex(WaveformEntry("0101") + kThreeSamples).isWaveform());
  // Bool samples and an array of two dimensions come close to a waveform but count as neither
  // kind.
  for (const FlexData& other :
       {FlexData(), FlexData(1.0), Flex(WaveformEntry("0201") + kThreeSamples),
        Flex("0008 0200 76000000" + kDescriptor + "01000000 01000000" + kThreeSamples)}) {
    EXPECT_FALSE(other.isWaveform());
    EXPECT_FALSE(other.isWaveformArray());
    EXPECT_THROW(other.waveformElementType(), InvalidArgument);
    EXPECT_THROW(other.waveformSampleCount(), InvalidArgument);
  }
}

TEST(FlexDataWaveforms, ReadsAsManySamplesAsFitAndAllTheRest) {
  const FlexData given("volts", 5);
  const FlexData value(Code::UInt8, 3, kT0, 0.5, kSamples, &given);
  // Three samples are stored. Capacity 2 cuts them off and 4 leaves the fourth byte alone; with 0
  // a null target is accepted, and the timing and attributes still arrive.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "EEEEEEEE"}, {2, "0102EEEE"}, {4, "010203EE"}};
  for (auto [capacity, expected] : cases) {
    Bytes samples(4, 0xEE);
    AbsTime t0;
    double dt = 0;
    FlexData attributes;
    value.getWaveform(capacity, t0, dt, capacity ? samples.data() : nullptr, &attributes);
    EXPECT_EQ(samples, FromHex(expected));
    EXPECT_EQ(t0, kT0);
    EXPECT_EQ(dt, 0.5);
    EXPECT_EQ(attributes, given);
  }
}

TEST(FlexDataWaveforms, ArrayKeepsAttributesAndGivesEachWaveformItsOwn) {
  const Vector<FlexData> given{FlexData(), FlexData(true)};
  FlexData value = Used();
  value.setAttribute("a", FlexData(int16_t{7}));
  // The attribute "a" stays in front of the array. The attributes given for each element go into
  // its variant, where an empty value becomes the no-value form.
  value.setWaveformArray(2, Code::UInt8, {3, 0}, {kT0, AbsTime()}, {0.5, 0},
                         {ByteView(kSamples, 0u), ByteView()}, &given);
  // The second waveform is all zeros up to its error: 56 digits are 28 bytes, 24 of timing and 4
  // of count.
  EXPECT_EQ(value, Flex(kAttributeA + kArrayEntry + "02000000" + kThreeSamples +
                        std::string(56, '0') + kNoError + "08000000 0201 FF00"));
  EXPECT_TRUE(value.isWaveformArray());
  EXPECT_FALSE(value.isWaveform());
  EXPECT_EQ(value.waveformElementType(), Code::UInt8);

  // The lists must match the number of waveforms: here one waveform gets two attribute values, and
  // below it gets no interval.
  EXPECT_THROW(value.setWaveformArray(1, Code::UInt8, {0}, {kT0}, {0.5}, {ByteView()}, &given),
               InvalidArgument);
  EXPECT_THROW(value.setWaveformArray(1, Code::UInt8, {0}, {kT0}, {}, {ByteView()}),
               InvalidArgument);
}

TEST(FlexDataWaveforms, ReadsPastErrorTextsAndAttributesOfOddLength) {
  // The first waveform has an error text of 3 bytes and an attribute form of length 7, each
  // followed by a pad byte that its length leaves out. A reader that missed one would look for the
  // second waveform at an odd position.
  const FlexData value =
      Flex("0008 0100" + Framed(WaveformEntry("0002")) + "02000000" + kTiming +
           "02000000 01020304 FF00 05000000 03000000 61626300 07000000 0001 0900" + kTiming +
           "01000000 0506" + kNoError + kNoValueForm);
  // Starts longer than the array, to show that the vector is cut to two counts.
  Vector<uint32_t> counts{9, 9, 9};
  value.waveformSampleCounts(counts);
  EXPECT_EQ(counts, (Vector<uint32_t>{2, 1}));

  Bytes samples(7, 0xEE);
  Vector<AbsTime> t0s;
  Vector<double> dts;
  Vector<FlexData> attributes;
  EXPECT_THROW(value.getWaveforms(t0s, dts, {ByteView(samples)}), BufferOverflow);
  // The first target of 3 bytes holds one whole int16, so its last byte stays 0xEE; the second has
  // room for two but gets the one sample there is.
  value.getWaveforms(t0s, dts, {ByteView(samples.data(), 3), ByteView(&samples[3], 4)},
                     &attributes);
  EXPECT_EQ(samples, FromHex("0102EE 0506EEEE"));
  EXPECT_EQ(t0s, (Vector<AbsTime>{kT0, kT0}));
  EXPECT_EQ(dts, (Vector<double>{0.5, 0.5}));
  EXPECT_EQ(attributes, (Vector<FlexData>{FlexData(int8_t{9}), Flex("0503 00000000")}));
}

TEST(FlexDataWaveforms, RecordsArePackedAndSpacedByTheCapacity) {
  const Bytes records = FromHex(kTiming + "010203" + kTiming + "010203");
  const uint8_t* end = records.data() + records.size();
  FlexData value = Flex(kAttributeA + "0100");
  value.setWaveformArrayFromRecords(2, Code::UInt8, 3, records.data(), end);
  // Unlike setWaveformArray, this setter drops the attribute "a".
  EXPECT_EQ(value, Flex(kArrayEntry + "02000000" + kThreeSamples + kThreeSamples));
  EXPECT_EQ(FlexData(0, Code::UInt8, 3, nullptr, nullptr), Flex(kArrayEntry + "00000000"));
  EXPECT_THROW(FlexData(2, Code::UInt8, 3, records.data(), end - 1), SyntaxError);
  // One record of 31 samples would need 24 + 31 = 55 bytes, and 54 are given.
  EXPECT_THROW(FlexData(Code::UInt8, 31, records.data(), end), SyntaxError);

  Bytes read(56, 0xEE);
  // The stride is 24 + 4 = 28, so the byte behind each three samples keeps its 0xEE. Room is
  // needed for the two waveforms present, not for the nine asked for.
  value.getWaveformRecords(9, 4, read.data(), read.data() + read.size());
  EXPECT_EQ(read, FromHex(kTiming + "010203EE" + kTiming + "010203EE"));
  read.resize(26);
  value.getWaveformRecords(1, 2, read.data(), read.data() + read.size());
  EXPECT_EQ(read, FromHex(kTiming + "0102"));
}

TEST(FlexDataWaveforms, NoSampleIsCopiedBeyondTheEndOfTheRecords) {
  const FlexData single = Flex(kDescriptor + kThreeSamples);
  const FlexData two = Flex(kArrayEntry + "02000000" + kThreeSamples + kThreeSamples);
  Bytes room(54, 0xEE);
  uint8_t* first = room.data();
  // A record takes 24 + 3 = 27 bytes. With 26, not even the timing may be written.
  EXPECT_THROW(single.getWaveformRecord(3, first, first + 26), SyntaxError);
  EXPECT_EQ(room, Bytes(54, 0xEE));
  EXPECT_THROW(two.getWaveformRecords(2, 3, first, first + 53), SyntaxError);
  // In 32 bits, 24 + UINT32_MAX would wrap to 23, and two such strides would seem to fit into 53
  // bytes.
  EXPECT_THROW(two.getWaveformRecords(2, UINT32_MAX, first, first + 53), SyntaxError);
  EXPECT_EQ(room.back(), 0xEE);

  Bytes record(27);
  FlexData attributes;
  single.getWaveformRecord(3, record.data(), record.data() + record.size(), &attributes);
  EXPECT_EQ(record, FromHex(kTiming + "010203"));
  // A waveform without attributes reads back as NoValue, not as an empty FlexData.
  EXPECT_EQ(attributes.typeCode(), Code::NoValue);
}

}  // namespace
}  // namespace kq::vel
