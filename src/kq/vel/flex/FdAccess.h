#pragma once

#include <cstdint>
#include <cstring>

#include "kq/vel/AbsTime.h"
#include "kq/vel/ByteView.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/exception/Exception.h"
#include "kq/vel/flex/FdTypeCode.h"

// Bounded access to the fields of a value's buffer. Nothing at or past `end` is touched: a field
// that doesn't fit throws SyntaxError, and nothing of it is written. The cursor form of these
// routines is Serialize and Deserialize in kq/vel/Serialization.h.
namespace kq::vel::fd {

constexpr uint32_t kCodeSize = sizeof(FdTypeCode);
constexpr uint32_t kLengthSize = sizeof(uint32_t);
constexpr uint32_t kTimestampSize = FixedDataSize(FdTypeCode::Timestamp);

constexpr uint8_t BoolByte(bool value) { return value ? 0xFF : 0x00; }

[[noreturn]] void ThrowMalformed(ThrowSite site);

// Throws SyntaxError, with the caller's location, unless the condition holds.
inline void Require(bool wellFormed, ThrowSite site = ThrowSite::here()) {
  if (!wellFormed) ThrowMalformed(site);
}

inline bool Fits(const uint8_t* p, uint64_t size, const uint8_t* end) {
  return p <= end && size <= static_cast<uint64_t>(end - p);
}

// The position `size` bytes further on.
inline const uint8_t* Skip(const uint8_t* p, uint64_t size, const uint8_t* end) {
  Require(Fits(p, size, end));
  return p + size;
}

inline const uint8_t* SkipU32(const uint8_t* p, const uint8_t* end) {
  return Skip(p, kLengthSize, end);
}

// The field that lies `offset` bytes after `p`.
template <Scalar T>
T Read(const uint8_t* p, const uint8_t* end, uint64_t offset = 0) {
  Require(Fits(p, offset + sizeof(T), end));
  T value;
  std::memcpy(&value, p + offset, sizeof value);
  return value;
}

inline uint16_t ReadU16(const uint8_t* p, const uint8_t* end) { return Read<uint16_t>(p, end); }
inline FdTypeCode ReadCode(const uint8_t* p, const uint8_t* end) {
  return FdTypeCode{ReadU16(p, end)};
}

// The number of an array's dimensions or of a cluster's elements.
inline uint16_t ReadCount(const uint8_t* entry, const uint8_t* end) {
  return Read<uint16_t>(entry, end, kCodeSize);
}

// Returns the position after the bytes. `bytes` may be null when there are none.
inline uint8_t* WriteBytes(uint8_t* p, const uint8_t* end, const void* bytes, size_t size) {
  Require(Fits(p, size, end));
  if (size != 0) std::memcpy(p, bytes, size);
  return p + size;
}

// Writes the fields one after the other and returns the position after them.
template <Scalar... T>
uint8_t* Write(uint8_t* p, const uint8_t* end, T... fields) {
  Require(Fits(p, (sizeof fields + ...), end));
  ((std::memcpy(p, &fields, sizeof fields), p += sizeof fields), ...);
  return p;
}

// WriteBytes, and a zero byte after an odd number of them.
uint8_t* WritePadded(uint8_t* p, const uint8_t* end, const void* bytes, uint32_t size);

// Copies the first `size` bytes of a template; BufferOverflow when it has fewer.
void CopyTemplate(uint8_t* destination, const uint8_t* end, ByteView pattern, uint32_t size);

// These three throw OutOfRange for a result that doesn't fit, or lies outside (begin, end].
uint32_t RoundEven(uint32_t size);
uint32_t AdjustSize(uint32_t size, int64_t delta);
uint8_t* OffsetPointer(uint8_t* p, const uint8_t* begin, const uint8_t* end, int64_t delta);

// The data of texts and timestamps. The writers return the number of bytes written.
uint32_t StringDataSize(const AnsiString& text);
uint32_t WriteStringData(uint8_t* destination, const uint8_t* end, const char* bytes,
                         uint32_t size);
uint32_t WriteAnsiString(uint8_t* destination, const uint8_t* end, const AnsiString& text);
// The characters, without their count.
ByteView ReadStringData(const uint8_t* source, const uint8_t* end);

uint32_t WideStringDataSize(const WideString& text);
// BufferOverflow when there is room for the count but not for the units.
uint32_t WriteWideString(uint8_t* destination, const uint8_t* end, const WideString& text);

// The data of a String or WideString as an AnsiString or a WideString, converted where the widths
// differ. Throws InvalidArgument for a code of any other type.
template <class Text>
Text ReadText(FdTypeCode code, const uint8_t* source, const uint8_t* end);

uint32_t WriteTimestamp(uint8_t* destination, const AbsTime& time, const uint8_t* end);
AbsTime ReadTimestamp(const uint8_t* source, const uint8_t* end);

}  // namespace kq::vel::fd
