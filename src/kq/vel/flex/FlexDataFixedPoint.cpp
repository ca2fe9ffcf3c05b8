/*
 * Stores fixed-point numbers with the format in the type entry and the raw bits in the data,
 * followed by an overflow byte if the format has one. The 64-bit functions are wrappers that pass
 * a uint64_t as bytes to the general ones. The bits aren't scaled by the integer word length; that
 * is left to the caller.
 */
#include <cstring>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdMeasure.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {

namespace {
constexpr uint16_t kInt64Bits = 64;
}

void FlexData::setFixedPoint(const FixedPointFormat& format, ByteView value, bool overflow) {
  if (holds(value.data())) return setThroughCopy(&FlexData::setFixedPoint, format, value, overflow);
  if (format.wordLength > fd::kMaxWordLength) throw WithLocation(InvalidArgument());
  const uint32_t size = fd::FixedPointBytes(format.wordLength);
  // A longer value is accepted, and just its first bytes are stored. These checks precede the
  // reshape, so a rejected call keeps the old value.
  if (value.size() < size) throw WithLocation(BufferUnderflow());

  // The flag adds 1 byte for the status, or 0.
  reshape(fd::kFixedPointEntrySize, size + format.hasOverflowStatus, /*keepAttributes=*/true);
  fd::Write(typeEntry_, data_, FdTypeCode::FixedPoint, fd::BoolByte(format.isSigned),
            fd::BoolByte(format.hasOverflowStatus), format.wordLength, format.integerWordLength);
  uint8_t* status = fd::WriteBytes(data_, dataEnd(), value.data(), size);
  if (format.hasOverflowStatus) fd::Write(status, dataEnd(), fd::BoolByte(overflow));
}

void FlexData::setFixedPoint64(const FixedPointFormat& format, uint64_t value, bool overflow) {
  if (format.wordLength > kInt64Bits) {
    throw WithLocation(InvalidArgument2(
        "Can't specify word length of > 64 bits with a function that takes a 64-bit type for the "
        "type"));
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  // Hands over all 8 bytes; setFixedPoint takes as many as the word length needs, which on a
  // little-endian machine are the low ones.
  setFixedPoint(format, ByteView(bytes, bytes + sizeof value), overflow);
}

FixedPointFormat FlexData::fixedPointFormat() const {
  if (typeCode() != FdTypeCode::FixedPoint)
    throw WithLocation(InvalidArgument2("Not a fixed-point FlexData"));
  return fd::ReadFixedPointFormat(typeEntry_, data_);
}

uint32_t FlexData::fixedPointByteCount() const {
  return fd::FixedPointBytes(fixedPointFormat().wordLength);
}

void FlexData::getFixedPoint(FixedPointFormat& format, void* destination, uint32_t destinationSize,
                             bool* overflow) const {
  // Set before the size check, so the caller has the format even when BufferOverflow is thrown.
  format = fixedPointFormat();
  const uint32_t size = fd::FixedPointBytes(format.wordLength);
  if (size > destinationSize) throw WithLocation(BufferOverflow());
  const uint8_t* status = fd::Skip(data_, size, dataEnd());
  std::memcpy(destination, data_, size);
  // Without a status in the format, the caller's flag is left unchanged.
  if (format.hasOverflowStatus && overflow) *overflow = fd::Read<uint8_t>(status, dataEnd()) != 0;
}

void FlexData::getFixedPointAsInt64(FixedPointFormat& format, int64_t& value,
                                    bool* overflow) const {
  // Starts at zero because getFixedPoint may fill fewer than 8 bytes.
  uint64_t bits = 0;
  if (fixedPointByteCount() > sizeof bits)
    throw WithLocation(OutOfRange2("Fixed-point number has word-length > 64"));
  getFixedPoint(format, &bits, sizeof bits, overflow);

  // A word length of 0 keeps all the bits, as 64 does.
  const int unused = (kInt64Bits - format.wordLength) % kInt64Bits;
  // Moves the word to the top and back down, which drops stray bits above it and extends the sign
  // if there is one. With 12 bits, unused is 52, and 0xFFF comes back as -1 if signed and as 4095
  // if not.
  bits <<= unused;
  value =
      format.isSigned ? static_cast<int64_t>(bits) >> unused : static_cast<int64_t>(bits >> unused);
}

}  // namespace kq::vel
