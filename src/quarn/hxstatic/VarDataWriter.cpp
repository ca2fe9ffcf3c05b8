#include "kq/vel/AutoBuffer.h"
#include "kq/vel/SafeInteger.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/ReleaseAssert.h"
#include "quarn/hxstatic/VarData.h"

using kq::vel::AutoBuffer;
using kq::vel::EnsureWritable;
using kq::vel::Serialize;
using kq::vel::SerializeBytes;
using Size = kq::vel::SafeInteger<uint32_t>;
using Type = VarDataType;

namespace {

// Of the type word, of a frame's length and of every count.
constexpr uint32_t kWordSize = sizeof(uint32_t);

Size NestedSize(const VarData& value, bool compact) {
  return Size(kWordSize) + value.payloadSize(compact);
}

uint32_t SizeOrZero(const VarData& value, bool compact, uint32_t overhead,
                    kq::vel::ThrowSite site = kq::vel::ThrowSite::here()) {
  try {
    return Size(value.payloadSize(compact)) + overhead;
  } catch (const kq::vel::OutOfRange&) {
    kq::vel::osdep::ReleaseAssertFailed(
        "false", "VarData size exceeds 2^32-1 bytes. The value cannot be serialized.", site.file,
        site.line);
    return 0;
  }
}

template <class TextGuts>
void WriteText(const TextGuts* text, uint8_t*& cursor, const uint8_t* end) {
  const uint32_t length = text ? text->length() : 0;
  Serialize(length, cursor, end);
  if (text) SerializeBytes(text->characters(), length * sizeof(*text->characters()), cursor, end);
}

// Lets `write` fill `size` new bytes at the end of the buffer, and takes them back if it fails.
template <class Write>
bool Append(AutoBuffer& buffer, uint32_t size, Write write) {
  if (size == 0) return false;
  const uint32_t offset = buffer.size();
  buffer.grow(size);
  uint8_t* cursor = buffer.data() + offset;
  try {
    write(cursor, cursor + size);
    return true;
  } catch (const kq::vel::BufferOverflow&) {
    buffer.shrink(size);
    return false;
  } catch (...) {
    buffer.shrink(size);
    throw;
  }
}

}  // namespace

uint32_t VarData::payloadSize(bool compact) const {
  switch (type()) {
    case Type::Bool:
      return sizeof(uint8_t);
    case Type::Number:
    case Type::DateTime:
    case Type::UInt64:
      return sizeof(payload_);
    case Type::Opaque32:
      return compact ? sizeof(uint32_t) : sizeof(payload_);
    case Type::AnsiString:
    case Type::Raw:
      return Size(count()) + kWordSize;
    case Type::UnicodeString:
      return Size(count()).timesTwo() + kWordSize;
    case Type::Cell:
      return NestedSize(tryGetCell()->value, compact) + 2 * sizeof(uint16_t);
    case Type::Dictionary: {
      Size size = kWordSize;
      for (const auto [key, value] : *this) {
        size += NestedSize(key, compact) + NestedSize(value, compact);
      }
      return size;
    }
    case Type::Vector: {
      Size size = kWordSize;
      for (uint32_t i = 0, n = count(); i < n; ++i) size += NestedSize(elementAt(i), compact);
      return size;
    }
    case Type::Timestamp:
    case Type::TimeValue:
      return kq::vel::AbsTime::kSerializedSize;
    case Type::GXVariant:
      return gutsAs<IGXVariantGuts>()->payloadSize(compact);
    case Type::FlexData:
      return gutsAs<IFlexDataGuts>()->payloadSize(compact);
    default:
      return compact ? 0 : sizeof(payload_);
  }
}

uint32_t VarData::compactPayloadSize() const { return SizeOrZero(*this, kCompact, 0); }

uint32_t VarData::serializedSize(bool compact) const {
  return SizeOrZero(*this, compact, 2 * kWordSize);
}

uint32_t VarData::unframedSize(bool compact) const {
  const uint32_t framed = serializedSize(compact);
  return framed > kWordSize ? framed - kWordSize : framed;
}

// Every field checks its own room, so nested values need no measuring, and the cost stays linear
// however deep they lie.
void VarData::write(uint8_t*& cursor, const uint8_t* end, bool compact) const {
  uint8_t* const start = cursor;
  Serialize(typeWord_, cursor, end);
  switch (type()) {
    case Type::Empty:
    case Type::Null:
    case Type::Reserved8:
    case Type::Reserved11:
    case Type::Bool:
    case Type::Number:
    case Type::DateTime:
    case Type::Opaque32:
    case Type::UInt64:
      return SerializeBytes(&payload_, payloadSize(compact), cursor, end);
    case Type::AnsiString:
      return WriteText(gutsAs<IAnsiStringGuts>(), cursor, end);
    case Type::UnicodeString:
      return WriteText(gutsAs<IUnicodeStringGuts>(), cursor, end);
    case Type::Raw:
      return kq::vel::ByteView(getRaw()).serialize(cursor, end);
    case Type::Cell: {
      const Cell cell = *tryGetCell();
      Serialize(cell.first, cursor, end);
      Serialize(cell.second, cursor, end);
      return cell.value.write(cursor, end, compact);
    }
    case Type::Dictionary:
      Serialize(count(), cursor, end);
      for (const auto [key, value] : *this) {
        key.write(cursor, end, compact);
        value.write(cursor, end, compact);
      }
      return;
    case Type::Vector:
      Serialize(count(), cursor, end);
      for (uint32_t i = 0, n = count(); i < n; ++i) elementAt(i).write(cursor, end, compact);
      return;
    case Type::Timestamp:
    case Type::TimeValue:
      return gutsAs<ITimeValueGuts>()->serializedTime().serialize(cursor, end);
    case Type::GXVariant:
      return gutsAs<IGXVariantGuts>()->write(cursor, end, payloadSize(compact));
    case Type::FlexData:
      return gutsAs<IFlexDataGuts>()->write(cursor, end, payloadSize(compact));
    default:
      cursor = start;
      return VarData().write(cursor, end, compact);
  }
}

void VarData::serialize(uint8_t*& cursor, const uint8_t* end, uint32_t size, bool compact) const {
  EnsureWritable(size, cursor, end);
  write(cursor, end, compact);
}

void VarData::serializeFramed(uint8_t*& cursor, const uint8_t* end, uint32_t size,
                              bool compact) const {
  EnsureWritable(size, cursor, end);
  // The value is held to its frame, so that a wrong size can't give a frame that lies.
  const uint8_t* const frameEnd = cursor + size;
  Serialize(size - kWordSize, cursor, frameEnd);
  write(cursor, frameEnd, compact);
}

bool VarData::appendTo(AutoBuffer& buffer, bool compact) const {
  const uint32_t size = unframedSize(compact);
  return Append(buffer, size, [&](uint8_t* cursor, const uint8_t* end) {
    serialize(cursor, end, size, compact);
  });
}

bool VarData::appendFramedTo(AutoBuffer& buffer) const {
  const uint32_t size = serializedSize(kCompact);
  return Append(buffer, size, [&](uint8_t* cursor, const uint8_t* end) {
    serializeFramed(cursor, end, size, kCompact);
  });
}
