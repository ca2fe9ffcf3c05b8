#pragma once

#include <cstdint>
#include <span>

#include "kq/vel/StringBase.h"
#include "quarn/hxstatic/VarData.h"

// The flattened GX variant, in which values are exchanged with other programs: a descriptor of
// 16-bit words, and data whose numbers are big-endian. docs/vardata.md gives the layout.

enum class GXTypeCode : uint8_t {
  Void = 0x00,
  Int8 = 0x01,
  Int16 = 0x02,
  Int32 = 0x03,
  UInt8 = 0x05,
  UInt16 = 0x06,
  UInt32 = 0x07,
  Single = 0x09,
  Double = 0x0A,
  Boolean = 0x21,
  String = 0x30,
  Array = 0x40,
  Cluster = 0x50,
  Variant = 0x53,
  Timestamp = 0x54,
};

// What stands for a Dictionary.
enum class GXMode {
  Plain = 0,     // Nothing does.
  Clusters = 1,  // A Cluster, whose elements are named after the keys.
  Variants = 2,  // A Variant of Void, whose attributes are the entries.
};

// Set in an entry's second word when a name ends the entry.
inline constexpr uint16_t kGXNameFlag = 0x4000;
// Two such words say that the length of a String or Array is in its data.
inline constexpr uint16_t kGXVariableLength = 0xFFFF;

// Counts what VarDataToGXVariant will write. UnableToConvert for a value that has no form in that
// mode and for a name of more than 255 bytes; OutOfRange for a size that doesn't fit its field.
void GXVariantSize(const VarData& value, kq::vel::AnsiView name, GXMode mode, uint32_t& wordCount,
                   uint32_t& byteCount);

// Writes one entry and its data at the start of the two ranges. Fails as GXVariantSize does, also
// when the elements of a Vector differ in their descriptors, and with BufferOverflow when a range
// is too short. A Number outside its integer format is cut as by VarData::toInt32 and toUInt32.
void VarDataToGXVariant(const VarData& value, kq::vel::AnsiView name, GXMode mode,
                        std::span<uint16_t> descriptor, std::span<uint8_t> data);

// Reads one entry and its data; `name` is written only when the entry has one. With `wideStrings`
// texts and keys become UnicodeStrings. UnableToConvert for a type that has no VarData in that
// mode. SyntaxError for malformed or short input, for nesting beyond kMaxVarDataNesting, and when
// the elements that take no bytes outnumber the bytes of the input by more than some thousands.
void GXVariantToVarData(VarData& value, std::span<const uint16_t> descriptor,
                        std::span<const uint8_t> data, GXMode mode, kq::vel::AnsiString& name,
                        bool wideStrings);
