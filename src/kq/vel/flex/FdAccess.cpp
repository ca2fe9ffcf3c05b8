#include "kq/vel/flex/FdAccess.h"

#include "kq/vel/NumericCast.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::vel::fd {

void ThrowMalformed(ThrowSite site) { throw WithLocation(SyntaxError(), site); }

uint8_t* WritePadded(uint8_t* p, const uint8_t* end, const void* bytes, uint32_t size) {
  const bool odd = size % 2 != 0;
  Require(Fits(p, uint64_t{size} + odd, end));
  p = WriteBytes(p, end, bytes, size);
  if (odd) *p++ = 0;
  return p;
}

void CopyTemplate(uint8_t* destination, const uint8_t* end, ByteView pattern, uint32_t size) {
  if (size > pattern.size()) throw WithLocation(BufferOverflow());
  WriteBytes(destination, end, pattern.data(), size);
}

uint32_t RoundEven(uint32_t size) { return NumericCast<uint32_t>(uint64_t{size} + size % 2); }

uint32_t AdjustSize(uint32_t size, int64_t delta) {
  if (delta > int64_t{UINT32_MAX}) throw WithLocation(OutOfRange());
  return NumericCast<uint32_t>(size + delta);
}

uint8_t* OffsetPointer(uint8_t* p, const uint8_t* begin, const uint8_t* end, int64_t delta) {
  if (delta <= begin - p || delta > end - p) throw WithLocation(OutOfRange());
  return p + delta;
}

uint32_t StringDataSize(const AnsiString& text) {
  return AdjustSize(RoundEven(text.size()), kLengthSize);
}

uint32_t WriteStringData(uint8_t* destination, const uint8_t* end, const char* bytes,
                         uint32_t size) {
  const uint32_t dataSize = AdjustSize(RoundEven(size), kLengthSize);
  Require(Fits(destination, dataSize, end));
  WritePadded(Write(destination, end, size), end, bytes, size);
  return dataSize;
}

uint32_t WriteAnsiString(uint8_t* destination, const uint8_t* end, const AnsiString& text) {
  return WriteStringData(destination, end, text.data(), text.size());
}

ByteView ReadStringData(const uint8_t* source, const uint8_t* end) {
  const uint8_t* first = SkipU32(source, end);
  return ByteView(first, Skip(first, Read<uint32_t>(source, end), end));
}

uint32_t WideStringDataSize(const WideString& text) {
  return NumericCast<uint32_t>(kLengthSize + uint64_t{text.size()} * sizeof(char16_t));
}

uint32_t WriteWideString(uint8_t* destination, const uint8_t* end, const WideString& text) {
  const uint32_t dataSize = WideStringDataSize(text);
  Require(Fits(destination, kLengthSize, end));
  EnsureWritable(dataSize, destination, end);
  WriteBytes(Write(destination, end, text.size()), end, text.data(), dataSize - kLengthSize);
  return dataSize;
}

template <class Text>
Text ReadText(FdTypeCode code, const uint8_t* source, const uint8_t* end) {
  if (code == FdTypeCode::String) {
    const ByteView bytes = ReadStringData(source, end);
    return Text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  if (code != FdTypeCode::WideString) throw WithLocation(InvalidArgument());

  const auto length = Read<uint32_t>(source, end);
  const uint8_t* units = source + kLengthSize;
  const uint64_t size = uint64_t{length} * sizeof(char16_t);
  Require(Fits(units, size, end));
  WideString text(length, u'\0');
  std::memcpy(text.begin(), units, size);
  if constexpr (std::is_same_v<Text, WideString>) {
    return text;
  } else {
    return Text(text);
  }
}

template AnsiString ReadText(FdTypeCode, const uint8_t*, const uint8_t*);
template WideString ReadText(FdTypeCode, const uint8_t*, const uint8_t*);

uint32_t WriteTimestamp(uint8_t* destination, const AbsTime& time, const uint8_t* end) {
  Require(Fits(destination, kTimestampSize, end));
  time.serialize(destination, end);
  return kTimestampSize;
}

AbsTime ReadTimestamp(const uint8_t* source, const uint8_t* end) {
  Require(Fits(source, kTimestampSize, end));
  AbsTime time;
  time.deserialize(source, end);
  return time;
}

}  // namespace kq::vel::fd
