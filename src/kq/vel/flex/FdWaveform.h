#pragma once

#include <cstdint>

#include "kq/vel/flex/FdAccess.h"
#include "kq/vel/flex/FlexData.h"

// The fixed descriptor of a waveform and the layout of its data (docs/flexdata.md). The writers
// return the number of bytes written. Null or empty `attributes` are stored as NoValue.
namespace kq::vel::fd {

constexpr uint32_t WaveformDescriptorSize = 62;
constexpr uint32_t MetadataEntrySize = 52;
// t0 and dt, with which both the data and a caller's record begin.
constexpr uint32_t kTimingSize = kTimestampSize + sizeof(double);

// Whether the type entry is that of a waveform, with or without the "_KQ_MDT" attribute.
bool IsWaveformDescriptor(const uint8_t* typeEntry, const uint8_t* dataStart);
FdTypeCode WaveformElementType(const uint8_t* typeEntry, const uint8_t* dataStart);
uint32_t WriteWaveformDescriptor(uint8_t* destination, const uint8_t* end, FdTypeCode sampleType);

// The number by which the "_KQ_MDT" attribute names a sample type; 0 for one that has none.
int16_t MetadataTypeId(FdTypeCode sampleType);
uint32_t WriteMetadataEntry(FdTypeCode sampleType, uint8_t* destination, const uint8_t* end);

uint32_t WaveformDataSize(uint32_t sampleBytes, const FlexData* attributes);
// What follows the samples: an error cluster that reports no error, then the attributes.
uint32_t WriteWaveformTail(uint8_t* destination, const uint8_t* end, const FlexData* attributes);

// The data of one waveform, where it lies in a buffer.
struct StoredWaveform {
  AbsTime t0;
  double dt;
  uint32_t sampleCount;
  const uint8_t* samples;
  ByteView attributes;  // their serialised form
};

// Moves the cursor past the waveform.
StoredWaveform NextWaveform(const uint8_t*& cursor, const uint8_t* end, FdTypeCode sampleType);

}  // namespace kq::vel::fd
