#pragma once

#include <cstdint>

namespace kq::vel {

// The code that opens each entry of a type descriptor (docs/flexdata.md). These numbers are stored
// and exchanged, and a received descriptor may hold others than the ones named here.
enum class FdTypeCode : uint16_t {
  None = 0x0000,  // what an empty value reports
  Void = 0x0001,
  Int8 = 0x0100,
  UInt8 = 0x0101,
  Bool8 = 0x0102,
  Int16 = 0x0200,
  UInt16 = 0x0201,
  Bool16 = 0x0202,
  Int32 = 0x0300,
  UInt32 = 0x0301,
  Single = 0x0302,
  NoValue = 0x0305,
  Int64 = 0x0400,
  UInt64 = 0x0401,
  Double = 0x0402,
  Timestamp = 0x0504,
  Array = 0x0800,
  Cluster = 0x0801,
  FixedPoint = 0x0802,
  String = 0x0900,
  AltString = 0x0901,
  Variant = 0x0902,
  ShortStringList = 0x0905,
  WideString = 0x0A00,

  LongEntryBit = 0x4000,
  AttributeEntry = 0x4002,
  AttributeName = 0x4003,
  TwoByteEntryBit = 0x8000,
};

namespace fd {

// A code's top three bits give the kind of its entry, and the rest its type within that kind.
constexpr uint16_t kEntryKindBits = 0xE000;
constexpr uint16_t kEntryTypeBits = 0x1FFF;

// None for a type entry, else LongEntryBit, TwoByteEntryBit or an undefined kind.
constexpr FdTypeCode EntryKind(FdTypeCode code) {
  return static_cast<FdTypeCode>(static_cast<uint16_t>(code) & kEntryKindBits);
}

constexpr FdTypeCode EntryType(FdTypeCode code) {
  return static_cast<FdTypeCode>(static_cast<uint16_t>(code) & kEntryTypeBits);
}

// The high byte of the type, which tells how the data is measured.
constexpr uint32_t SizeClass(FdTypeCode code) {
  return static_cast<uint32_t>(EntryType(code)) >> 8;
}

constexpr bool IsLeadingEntry(FdTypeCode code) { return EntryKind(code) != FdTypeCode::None; }

// Whether the size of the data follows from the code alone.
constexpr bool IsFixedSize(FdTypeCode code) {
  constexpr FdTypeCode kFirstCompound{0x0700};
  return code < kFirstCompound;
}

// Whether the code can be the sample type of a waveform.
constexpr bool IsNumeric(FdTypeCode code) {
  constexpr FdTypeCode kLastNumeric{0x0500};
  return code >= FdTypeCode::Int8 && code <= kLastNumeric && code != FdTypeCode::Bool8 &&
         code != FdTypeCode::Bool16;
}

// The data size that follows from a code alone: 1, 2, 4 ... 32 bytes for the size classes 1 to 6,
// the size when empty for texts and lists, and 0 where it takes the rest of the entry to tell.
constexpr uint32_t FixedDataSize(FdTypeCode code) {
  const uint32_t sizeClass = SizeClass(code);
  if (IsFixedSize(code)) return (1u << sizeClass) / 2;
  if (code == FdTypeCode::Variant) return 8;
  const bool counted =
      sizeClass == SizeClass(FdTypeCode::String) || sizeClass == SizeClass(FdTypeCode::WideString);
  return counted && !IsLeadingEntry(code) ? 4 : 0;
}

}  // namespace fd
}  // namespace kq::vel
