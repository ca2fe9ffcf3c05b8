/*
 * Stores waveforms, alone or as a one-dimensional array, and copies them out again. A stored
 * waveform is a start time, a step, a sample count, padded samples and a tail with optional
 * attributes; a record, the caller's flat form, is only start time, step and samples. Setters
 * check their arguments, work out the full size, call reshape once and then write through a moving
 * cursor, so the computed size must match what WriteData produces. Getters walk the data with
 * NextWaveform, because stored waveforms can differ in length.
 */
#include <algorithm>
#include <cstring>

#include "kq/vel/NumericCast.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdMeasure.h"
#include "kq/vel/flex/FdWaveform.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {

using fd::kLengthSize;
using fd::kTimingSize;

namespace {

constexpr uint32_t kDescriptorSize = fd::MetadataEntrySize + fd::WaveformDescriptorSize;
// A waveform's attributes lie in a variant within its cluster.
constexpr uint32_t kAttributesDepth = 2;

void Expect(bool validArguments) {
  if (!validArguments) throw WithLocation(InvalidArgument());
}

uint32_t SampleBytes(FdTypeCode sampleType, uint32_t sampleCount) {
  // Multiplied in 64 bits and then narrowed with a check: 536,870,912 samples of 8 bytes make
  // 4,294,967,296, which 32 bits would wrap to 0.
  return NumericCast<uint32_t>(uint64_t{sampleCount} * fd::FixedDataSize(sampleType));
}

// `end` is the end of the type entries, which is where the data begins; the callers pass data_.
void WriteDescriptor(uint8_t* cursor, const uint8_t* end, FdTypeCode sampleType) {
  cursor += fd::WriteMetadataEntry(sampleType, cursor, end);
  fd::WriteWaveformDescriptor(cursor, end, sampleType);
}

// Returns the position after the data.
uint8_t* WriteData(uint8_t* cursor, const uint8_t* end, FdTypeCode sampleType, uint32_t sampleCount,
                   const AbsTime& t0, double dt, const void* samples, const FlexData* attributes) {
  // The order is the stored format: waveformSampleCount finds the count right behind the timing,
  // and NextWaveform reads the same sequence. A new field would have to go into WaveformDataSize
  // as well.
  cursor += fd::WriteTimestamp(cursor, t0, end);
  cursor = fd::Write(cursor, end, dt, sampleCount);
  cursor = fd::WritePadded(cursor, end, samples, SampleBytes(sampleType, sampleCount));
  return cursor + fd::WriteWaveformTail(cursor, end, attributes);
}

void CopySamples(const fd::StoredWaveform& waveform, FdTypeCode sampleType, uint32_t capacity,
                 void* destination) {
  // `capacity` counts samples, not bytes. The shorter of the two lengths wins, so 100 stored
  // samples and room for 40 give 40, and no error is raised.
  const uint32_t size = SampleBytes(sampleType, std::min(waveform.sampleCount, capacity));
  // With nothing to copy, `destination` may be null, which memcpy doesn't allow even for a size of
  // 0.
  if (size != 0) std::memcpy(destination, waveform.samples, size);
}

void WriteRecord(const fd::StoredWaveform& waveform, FdTypeCode sampleType, uint32_t capacity,
                 uint8_t* record, const uint8_t* end) {
  const uint64_t size = SampleBytes(sampleType, std::min(waveform.sampleCount, capacity));
  // Tested for the whole record up front, so that one that doesn't fit is refused before its first
  // byte is written.
  fd::Require(fd::Fits(record, kTimingSize + size, end));
  record += fd::WriteTimestamp(record, waveform.t0, end);
  CopySamples(waveform, sampleType, capacity, fd::Write(record, end, waveform.dt));
}

}  // namespace

FlexData::FlexData(FdTypeCode sampleType, uint32_t sampleCount, const AbsTime& t0, double dt,
                   const void* samples, const FlexData* attributes)
    : FlexData() {
  setWaveform(sampleType, sampleCount, t0, dt, samples, attributes);
}

FlexData::FlexData(FdTypeCode sampleType, uint32_t sampleCount, const uint8_t* record,
                   const uint8_t* end)
    : FlexData() {
  setWaveformFromRecord(sampleType, sampleCount, record, end);
}

FlexData::FlexData(uint32_t count, FdTypeCode sampleType, uint32_t sampleCount,
                   const uint8_t* records, const uint8_t* end)
    : FlexData() {
  setWaveformArrayFromRecords(count, sampleType, sampleCount, records, end);
}

FlexData::FlexData(uint32_t count, FdTypeCode sampleType, const Vector<uint32_t>& sampleCounts,
                   const Vector<AbsTime>& t0s, const Vector<double>& dts,
                   const Vector<ByteView>& samples, const Vector<FlexData>* attributes)
    : FlexData() {
  setWaveformArray(count, sampleType, sampleCounts, t0s, dts, samples, attributes);
}

bool FlexData::isWaveform() const { return fd::IsWaveformDescriptor(typeEntry_, data_); }

bool FlexData::isWaveformArray() const {
  return typeCode() == FdTypeCode::Array && dimensionCount() == 1 &&
         fd::IsWaveformDescriptor(elementTypeEntry(), data_);
}

FdTypeCode FlexData::waveformElementType() const {
  if (isWaveform()) return fd::WaveformElementType(typeEntry_, data_);
  Expect(isWaveformArray());
  return fd::WaveformElementType(elementTypeEntry(), data_);
}

uint32_t FlexData::waveformSampleCount() const {
  Expect(isWaveform());
  // The count lies behind the start time and the step, hence the offset of kTimingSize.
  return fd::Read<uint32_t>(data_, dataEnd(), kTimingSize);
}

void FlexData::waveformSampleCounts(Vector<uint32_t>& counts) const {
  Expect(isWaveformArray());
  const FdTypeCode sampleType = waveformElementType();
  // NextWaveform moves the cursor on by one waveform. The samples and attributes vary in size, so
  // the elements can't be reached by index.
  const uint8_t* cursor = firstElement();
  counts.resize(elementCount());
  for (uint32_t& count : counts)
    count = fd::NextWaveform(cursor, dataEnd(), sampleType).sampleCount;
}

void FlexData::setWaveform(FdTypeCode sampleType, uint32_t sampleCount, const AbsTime& t0,
                           double dt, const void* samples, const FlexData* attributes) {
  // The samples or the attributes may belong to this value, and reshape would destroy them before
  // WriteData reads them.
  if (holds(samples) || attributes == this) {
    return setThroughCopy(&FlexData::setWaveform, sampleType, sampleCount, t0, dt, samples,
                          attributes);
  }
  Expect(fd::IsNumeric(sampleType));
  if (attributes) fd::CheckNested(attributes, kAttributesDepth);
  // Arguments are checked and the size is computed before this call, so a bad sample type or an
  // excessive count leaves the old value alone.
  reshape(kDescriptorSize, fd::WaveformDataSize(SampleBytes(sampleType, sampleCount), attributes),
          /*keepAttributes=*/false);
  WriteDescriptor(typeEntry_, data_, sampleType);
  // The entry consists of a metadata entry and the descriptor behind it. typeEntry_ has to point
  // at the descriptor, since isWaveform and waveformElementType pass it on as such.
  typeEntry_ += fd::MetadataEntrySize;
  WriteData(data_, dataEnd(), sampleType, sampleCount, t0, dt, samples, attributes);
}

void FlexData::setWaveformFromRecord(FdTypeCode sampleType, uint32_t sampleCount,
                                     const uint8_t* record, const uint8_t* end) {
  Expect(fd::IsNumeric(sampleType));
  const uint8_t* samples = fd::Skip(record, kTimingSize, end);
  // A record carries no count of its own, so the caller's count is checked against `end` before a
  // sample is read.
  fd::Require(fd::Fits(samples, SampleBytes(sampleType, sampleCount), end));
  // The start time and the step are read before setWaveform begins, and setWaveform itself copies
  // samples that lie in this value.
  setWaveform(sampleType, sampleCount, fd::ReadTimestamp(record, end),
              fd::Read<double>(record, end, fd::kTimestampSize), samples);
}

// Lays out an array of `count` waveforms and returns where the first one goes. `elementBytes` is
// the sum of the stored sizes of the elements; the room for the leading count is added here. The
// caller must then write exactly that many waveforms.
uint8_t* FlexData::beginWaveformArray(uint32_t count, FdTypeCode sampleType, uint32_t elementBytes,
                                      bool keepAttributes) {
  constexpr uint32_t kElementSize = kLengthSize + kDescriptorSize;
  reshape(fd::kCompoundHeaderSize + kElementSize, fd::AdjustSize(elementBytes, kLengthSize),
          keepAttributes);
  WriteDescriptor(fd::Write(typeEntry_, data_, FdTypeCode::Array, uint16_t{1}, kElementSize), data_,
                  sampleType);
  return fd::Write(data_, dataEnd(), count);
}

void FlexData::setWaveformArrayFromRecords(uint32_t count, FdTypeCode sampleType,
                                           uint32_t sampleCount, const uint8_t* records,
                                           const uint8_t* end) {
  if (holds(records)) {
    return setThroughCopy(&FlexData::setWaveformArrayFromRecords, count, sampleType, sampleCount,
                          records, end);
  }
  Expect(fd::IsNumeric(sampleType));
  const uint32_t sampleBytes = SampleBytes(sampleType, sampleCount);
  const auto size =
      NumericCast<uint32_t>(uint64_t{count} * fd::WaveformDataSize(sampleBytes, nullptr));
  // The distance between records in the source. It differs from the stored size of an element,
  // which also has the count, the padding and the tail.
  const uint64_t recordSize = uint64_t{kTimingSize} + sampleBytes;
  // Checks all records against `end` at once, before the old value is replaced. `last` is a whole
  // number of records away, so the loop can end on equality, and a count of 0 runs it not at all.
  const uint8_t* last = fd::Skip(records, count * recordSize, end);

  uint8_t* cursor = beginWaveformArray(count, sampleType, size, /*keepAttributes=*/false);
  for (const uint8_t* record = records; record != last; record += recordSize) {
    cursor =
        WriteData(cursor, dataEnd(), sampleType, sampleCount, fd::ReadTimestamp(record, end),
                  fd::Read<double>(record, end, fd::kTimestampSize), record + kTimingSize, nullptr);
  }
}

void FlexData::setWaveformArray(uint32_t count, FdTypeCode sampleType,
                                const Vector<uint32_t>& sampleCounts, const Vector<AbsTime>& t0s,
                                const Vector<double>& dts, const Vector<ByteView>& samples,
                                const Vector<FlexData>* attributes) {
  if (holds(samples) || (attributes && isOneOf(*attributes))) {
    return setThroughCopy(&FlexData::setWaveformArray, count, sampleType, sampleCounts, t0s, dts,
                          samples, attributes);
  }
  // Each vector must have one entry per waveform, since both loops below index all of them with
  // the same `i`.
  Expect(fd::IsNumeric(sampleType) && sampleCounts.size() == count && t0s.size() == count &&
         dts.size() == count && samples.size() == count &&
         (!attributes || attributes->size() == count));
  // Captures the pointer and not the vector, so each call yields the address of the caller's own
  // element, or null without attributes.
  const auto attributesOf = [=](uint32_t i) { return attributes ? &(*attributes)[i] : nullptr; };
  uint32_t size = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // One level deeper than for a single waveform, 3 instead of 2, because the array encloses the
    // cluster.
    if (attributes) fd::CheckNested(attributesOf(i), kAttributesDepth + 1);
    size = fd::AdjustSize(
        size, fd::WaveformDataSize(SampleBytes(sampleType, sampleCounts[i]), attributesOf(i)));
  }

  // The second pass must use the same counts and attributes as the sizing pass above, or the
  // cursor would not end at the end of the data.
  uint8_t* cursor = beginWaveformArray(count, sampleType, size, /*keepAttributes=*/true);
  for (uint32_t i = 0; i < count; ++i) {
    cursor = WriteData(cursor, dataEnd(), sampleType, sampleCounts[i], t0s[i], dts[i],
                       samples[i].data(), attributesOf(i));
  }
}

void FlexData::getWaveform(uint32_t capacity, AbsTime& t0, double& dt, void* destination,
                           FlexData* attributes) const {
  Expect(isWaveform());
  const FdTypeCode sampleType = waveformElementType();
  const uint8_t* cursor = data_;
  const fd::StoredWaveform waveform = fd::NextWaveform(cursor, dataEnd(), sampleType);
  t0 = waveform.t0;
  dt = waveform.dt;
  // `waveform` refers to bytes of this value, so the samples are copied out before anything is
  // assigned to `attributes`.
  CopySamples(waveform, sampleType, capacity, destination);
  if (attributes) attributes->assign(waveform.attributes);
}

void FlexData::getWaveforms(Vector<AbsTime>& t0s, Vector<double>& dts,
                            const Vector<ByteView>& destinations,
                            Vector<FlexData>* attributes) const {
  Expect(isWaveformArray());
  const uint32_t count = elementCount();
  // Checked before the output vectors are resized, so a mismatch leaves them as they were.
  if (destinations.size() != count) throw WithLocation(BufferOverflow());
  const FdTypeCode sampleType = waveformElementType();
  t0s.resize(count);
  dts.resize(count);
  // Collected apart and swapped in at the end, so the caller's vector changes only after the last
  // read. It may therefore contain this value itself, and it stays intact if a waveform can't be
  // read.
  Vector<FlexData> allAttributes;
  if (attributes) allAttributes.resize(count);

  const uint8_t* cursor = firstElement();
  for (uint32_t i = 0; i < count; ++i) {
    const fd::StoredWaveform waveform = fd::NextWaveform(cursor, dataEnd(), sampleType);
    t0s[i] = waveform.t0;
    dts[i] = waveform.dt;
    // The view's size is in bytes: 20 bytes hold two 8-byte samples, and the last 4 bytes stay
    // untouched. The const_cast means that each view must refer to writable memory.
    CopySamples(waveform, sampleType, destinations[i].size() / fd::FixedDataSize(sampleType),
                const_cast<uint8_t*>(destinations[i].data()));
    if (attributes) allAttributes[i].assign(waveform.attributes);
  }
  if (attributes) attributes->swap(allAttributes);
}

void FlexData::getWaveformRecord(uint32_t capacity, uint8_t* record, const uint8_t* end,
                                 FlexData* attributes) const {
  Expect(isWaveform());
  const FdTypeCode sampleType = waveformElementType();
  const uint8_t* cursor = data_;
  const fd::StoredWaveform waveform = fd::NextWaveform(cursor, dataEnd(), sampleType);
  WriteRecord(waveform, sampleType, capacity, record, end);
  if (attributes) attributes->assign(waveform.attributes);
}

void FlexData::getWaveformRecords(uint32_t maxCount, uint32_t capacity, uint8_t* records,
                                  const uint8_t* end) const {
  Expect(isWaveformArray());
  const FdTypeCode sampleType = waveformElementType();
  // Records stand at a fixed distance given by `capacity`, however short a waveform is. A waveform
  // of 3 samples in records of 10 leaves the room of the other 7 as it was.
  const uint64_t recordSize = kTimingSize + uint64_t{capacity} * fd::FixedDataSize(sampleType);
  const uint32_t count = std::min(elementCount(), maxCount);
  const uint8_t* cursor = firstElement();
  for (uint32_t i = 0; i < count; ++i) {
    // Checks the offset before the pointer is formed. WriteRecord then checks the bytes it really
    // writes, so a short last waveform needs no full record of space.
    fd::Require(fd::Fits(records, i * recordSize, end));
    WriteRecord(fd::NextWaveform(cursor, dataEnd(), sampleType), sampleType, capacity,
                records + i * recordSize, end);
  }
}

}  // namespace kq::vel
