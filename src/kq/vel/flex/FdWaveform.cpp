/*
 * Lays out and reads back a waveform as a cluster of t0, dt, samples, error and attributes. Its
 * descriptor is a constant template in which only the sample type varies, so recognising one is a
 * byte comparison around that gap and writing one is a copy and a patch. The data varies in
 * length: WaveformDataSize adds up the same parts that WriteWaveformTail writes and NextWaveform
 * steps over, so a change to the layout must reach all three. The functions work on the caller's
 * buffers and keep no state.
 */
#include "kq/vel/flex/FdWaveform.h"

#include <algorithm>

#include "kq/vel/NumericCast.h"
#include "kq/vel/flex/FdMeasure.h"

namespace kq::vel::fd {
namespace {

// clang-format off
constexpr uint8_t kWaveformEntry[] = {
    0x01, 0x08, 5, 0,                            // a Cluster of five:
    6, 0, 0, 0, 0x04, 0x05,                      // t0, a Timestamp
    6, 0, 0, 0, 0x02, 0x04,                      // dt, a Double
    14, 0, 0, 0, 0x00, 0x08, 1, 0,               // the samples, an Array of one dimension
    6, 0, 0, 0, 0, 0,                            //   of the sample type
    26, 0, 0, 0, 0x01, 0x08, 3, 0,               // the error, a Cluster of three:
    6, 0, 0, 0, 0x02, 0x01,                      //   status, a Bool8
    6, 0, 0, 0, 0x00, 0x03,                      //   code, an Int32
    6, 0, 0, 0, 0x00, 0x09,                      //   source, a String
    6, 0, 0, 0, 0x02, 0x09,                      // the attributes, a Variant
};

// The two lengths at the front count from just after their own code. 50 covers the rest of the
// 52-byte entry, and 18 covers the name up to its NUL, so a longer name or value means changing
// both the lengths and the offset of the type id.
constexpr uint8_t kMetadataEntry[] = {
    0x02, 0x40, 50, 0, 0, 0,                     // an attribute
    0x03, 0x40, 18, 0, 0, 0, 0x00, 0x09,         // whose name is the String
    7, 0, 0, 0, '_', 'K', 'Q', '_', 'M', 'D', 'T', 0,
    0x01, 0x08, 2, 0,                            // and whose value is a Cluster of two,
    6, 0, 0, 0, 0x00, 0x09,                      // a String
    6, 0, 0, 0, 0x00, 0x02,                      // and an Int16:
    3, 0, 0, 0, 'M', 'D', 'T', 0,
    0, 0,                                        // the type id
};
// clang-format on

static_assert(sizeof kWaveformEntry == WaveformDescriptorSize);
static_assert(sizeof kMetadataEntry == MetadataEntrySize);

// The cluster header takes 4 bytes, t0 and dt 6 each, the array header 8 and the element's length
// 4, which puts the sample type's code at byte 28.
constexpr uint32_t kSampleTypeOffset = 28;
constexpr uint32_t kTypeIdOffset = 50;

// The error cluster: the padded status and the code, then the source text.
constexpr uint32_t kErrorSourceOffset = 6;
// All zeros read as a false status, code 0 and a source text of length 0.
constexpr uint8_t kNoError[kErrorSourceOffset + kLengthSize] = {};

struct TypeId {
  FdTypeCode sampleType;
  int16_t id;
};

// The ids follow no order of the type codes, so they can't be computed from them.
constexpr TypeId kTypeIds[] = {
    {FdTypeCode::Int8, 14},   {FdTypeCode::UInt8, 11},  {FdTypeCode::Int16, 2},
    {FdTypeCode::UInt16, 12}, {FdTypeCode::Int32, 15},  {FdTypeCode::UInt32, 13},
    {FdTypeCode::Int64, 19},  {FdTypeCode::UInt64, 20}, {FdTypeCode::Single, 5},
    {FdTypeCode::Double, 3},
};

// Variable parts are padded to even sizes: a text of 3 bytes takes 4. The size is 64 bits wide so
// that a stored sample count times the sample size can't wrap round before it is checked against
// the end.
const uint8_t* SkipPadded(const uint8_t* p, uint64_t size, const uint8_t* end) {
  return Skip(p, size + size % 2, end);
}

}  // namespace

// Compares the 28 bytes before the sample type and the 32 after it, and accepts a number type in
// the gap. The check for room comes first, since the comparisons read 62 bytes without looking at
// `dataStart`.
bool IsWaveformDescriptor(const uint8_t* typeEntry, const uint8_t* dataStart) {
  constexpr uint32_t kRest = kSampleTypeOffset + kCodeSize;
  return Fits(typeEntry, WaveformDescriptorSize, dataStart) &&
         std::equal(kWaveformEntry, kWaveformEntry + kSampleTypeOffset, typeEntry) &&
         IsNumeric(WaveformElementType(typeEntry, dataStart)) &&
         std::equal(kWaveformEntry + kRest, std::end(kWaveformEntry), typeEntry + kRest);
}

FdTypeCode WaveformElementType(const uint8_t* typeEntry, const uint8_t* dataStart) {
  return Read<FdTypeCode>(typeEntry, dataStart, kSampleTypeOffset);
}

uint32_t WriteWaveformDescriptor(uint8_t* destination, const uint8_t* end, FdTypeCode sampleType) {
  CopyTemplate(destination, end, ByteView(kWaveformEntry), WaveformDescriptorSize);
  // The template holds zeros here, so the type must be written after the copy.
  Write(destination + kSampleTypeOffset, end, sampleType);
  return WaveformDescriptorSize;
}

int16_t MetadataTypeId(FdTypeCode sampleType) {
  for (const TypeId& row : kTypeIds) {
    if (row.sampleType == sampleType) return row.id;
  }
  return 0;
}

uint32_t WriteMetadataEntry(FdTypeCode sampleType, uint8_t* destination, const uint8_t* end) {
  CopyTemplate(destination, end, ByteView(kMetadataEntry), MetadataEntrySize);
  Write(destination + kTypeIdOffset, end, MetadataTypeId(sampleType));
  return MetadataEntrySize;
}

// The sum is made in 64 bits and then narrowed, so a total too large isn't cut short unnoticed.
// Three Int8 samples count as 4 bytes.
uint32_t WaveformDataSize(uint32_t sampleBytes, const FlexData* attributes) {
  constexpr uint64_t kFixedPart = kTimingSize + kLengthSize + sizeof kNoError;
  return NumericCast<uint32_t>(kFixedPart + RoundEven(sampleBytes) + NestedForm(attributes).size());
}

uint32_t WriteWaveformTail(uint8_t* destination, const uint8_t* end, const FlexData* attributes) {
  const ByteView form = NestedForm(attributes);
  const uint32_t size = AdjustSize(form.size(), sizeof kNoError);
  // Room for both parts is required before either is written, so a short buffer doesn't receive
  // half a tail.
  Require(Fits(destination, size, end));
  WriteBytes(WriteBytes(destination, end, kNoError, sizeof kNoError), end, form.data(),
             form.size());
  return size;
}

// The parts have to be walked in order, since the samples, the source text and the attributes each
// decide where the next begins. The result points into the buffer and owns nothing, so it is good
// only as long as those bytes are.
StoredWaveform NextWaveform(const uint8_t*& cursor, const uint8_t* end, FdTypeCode sampleType) {
  const auto sampleCount = Read<uint32_t>(cursor, end, kTimingSize);
  const uint8_t* samples = cursor + kTimingSize + kLengthSize;
  const uint8_t* error =
      SkipPadded(samples, uint64_t{sampleCount} * FixedDataSize(sampleType), end);
  const ByteView source = ReadStringData(Skip(error, kErrorSourceOffset, end), end);
  const uint8_t* attributes = SkipPadded(source.data(), source.size(), end);
  // Empty attributes may be stored as a bare length of 0, which still takes up its own bytes.
  // Without the minimum the cursor would stop in front of that length and the next waveform would
  // be read from there.
  const uint8_t* next =
      SkipPadded(attributes, std::max(Read<uint32_t>(attributes, end), kLengthSize), end);

  const StoredWaveform waveform{.t0 = ReadTimestamp(cursor, end),
                                .dt = Read<double>(cursor, end, kTimestampSize),
                                .sampleCount = sampleCount,
                                .samples = samples,
                                .attributes = ByteView(attributes, next)};
  // Moved last, so a failure above leaves the caller's cursor where it was.
  cursor = next;
  return waveform;
}

}  // namespace kq::vel::fd
