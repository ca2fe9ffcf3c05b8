/*
 * Stores single values and strings in a FlexData and reads them back. The setters first make the
 * type entry and data area fit the new type, through beginScalar or beginPlain, and then encode
 * the value at data_, with dataEnd() as the limit of the write. The getters check typeCode() or
 * hand it to the decoder, since the bytes at data_ can't be interpreted without it.
 */
#include <cstring>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdAccess.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {

uint8_t* FlexData::beginScalar(FdTypeCode code) {
  // A value that already has this type keeps its layout, so setting an Int32 over an Int32 just
  // overwrites its bytes. Only a change of type goes through beginPlain.
  return typeCode() == code ? data_ : beginPlain(code, fd::FixedDataSize(code));
}

template <class T>
void FlexData::setScalar(FdTypeCode code, T value) {
  uint8_t* data = beginScalar(code);
  fd::Write(data, dataEnd(), value);
}

void FlexData::setBool(bool value) { setScalar(FdTypeCode::Bool8, fd::BoolByte(value)); }
void FlexData::setInt8(int8_t value) { setScalar(FdTypeCode::Int8, value); }
void FlexData::setUInt8(uint8_t value) { setScalar(FdTypeCode::UInt8, value); }
void FlexData::setInt16(int16_t value) { setScalar(FdTypeCode::Int16, value); }
void FlexData::setUInt16(uint16_t value) { setScalar(FdTypeCode::UInt16, value); }
void FlexData::setInt32(int32_t value) { setScalar(FdTypeCode::Int32, value); }
void FlexData::setUInt32(uint32_t value) { setScalar(FdTypeCode::UInt32, value); }
void FlexData::setInt64(int64_t value) { setScalar(FdTypeCode::Int64, value); }
void FlexData::setUInt64(uint64_t value) { setScalar(FdTypeCode::UInt64, value); }
void FlexData::setSingle(float value) { setScalar(FdTypeCode::Single, value); }
void FlexData::setDouble(double value) { setScalar(FdTypeCode::Double, value); }

void FlexData::setTimestamp(const AbsTime& time) {
  uint8_t* data = beginScalar(FdTypeCode::Timestamp);
  fd::WriteTimestamp(data, time, dataEnd());
}

void FlexData::setString(const char* bytes, uint32_t size) {
  // `bytes` may point into this very value, whose data beginPlain is about to replace, so such a
  // text is copied before it is stored.
  if (holds(bytes)) return setThroughCopy(&FlexData::setString, bytes, size);
  beginPlain(FdTypeCode::String, fd::AdjustSize(size, fd::kLengthSize));
  fd::WriteStringData(data_, dataEnd(), bytes, size);
}

FlexData& FlexData::operator=(const AnsiString& text) {
  setString(text.data(), text.size());
  return *this;
}

void FlexData::setWideString(const WideString& text) {
  beginPlain(FdTypeCode::WideString, fd::WideStringDataSize(text));
  fd::WriteWideString(data_, dataEnd(), text);
}

void FlexData::setVoid() { setType(FdTypeCode::Void); }
void FlexData::setNoValue() { setType(FdTypeCode::NoValue); }

void FlexData::setType(FdTypeCode code, uint32_t size) {
  const bool wholeEntry = !fd::IsLeadingEntry(code) && code != FdTypeCode::Array &&
                          code != FdTypeCode::Cluster && code != FdTypeCode::FixedPoint;
  // A size of 0 asks for the fixed size of the type. A size below the fixed one is refused before
  // beginPlain touches the old value.
  if (size == 0) size = fd::FixedDataSize(code);
  if (!wholeEntry || size < fd::FixedDataSize(code)) throw WithLocation(InvalidArgument());
  std::memset(beginPlain(code, size), 0, size);
}

bool FlexData::isBoolLike() const {
  const FdTypeCode code = typeCode();
  return code == FdTypeCode::Bool8 || code == FdTypeCode::Bool16 || code == FdTypeCode::Int32;
}

bool FlexData::asBool() const {
  switch (typeCode()) {
    case FdTypeCode::Bool8:
      return fd::Read<uint8_t>(data_, dataEnd()) != 0;
    case FdTypeCode::Bool16:
      return fd::Read<uint16_t>(data_, dataEnd()) != 0;
    case FdTypeCode::Int32:
      // Read at full width: 256 has a zero low byte and still counts as true.
      return fd::Read<int32_t>(data_, dataEnd()) != 0;
    default:
      throw WithLocation(InvalidArgument());
  }
}

AbsTime FlexData::asTimestamp() const {
  expectType(FdTypeCode::Timestamp);
  return fd::ReadTimestamp(data_, dataEnd());
}

const char* FlexData::stringBytes(uint32_t& size) const {
  // Both string types share one layout here. The result points into data_ and is no copy, so it is
  // good only until this value changes; its length is in `size`.
  if (typeCode() != FdTypeCode::AltString) expectType(FdTypeCode::String);
  const ByteView text = fd::ReadStringData(data_, dataEnd());
  size = text.size();
  return reinterpret_cast<const char*>(text.data());
}

AnsiString FlexData::asAnsiString() const {
  return fd::ReadText<AnsiString>(typeCode(), data_, dataEnd());
}

WideString FlexData::asWideString() const {
  return fd::ReadText<WideString>(typeCode(), data_, dataEnd());
}

}  // namespace kq::vel
