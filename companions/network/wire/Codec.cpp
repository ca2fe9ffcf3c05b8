/*
 * Turns the bytes of a ByteQueue into messages, and writes Updates and values as bytes. Reading
 * has two stages: MessageSize judges a message by its header alone, then Take reads the fields,
 * checks that they fill the message exactly and consumes it. FlexDataUpdateAt looks at an Update
 * that may still be arriving and takes nothing. For sending, SharedUpdate encodes once what its
 * receivers have in common, and each append puts in one receiver's item and epoch. Received values
 * stay views of the queue's bytes until DecodeValue makes a VarData of them.
 */
#include "network/wire/Codec.h"

#include <cstring>

#include "kq/vel/exception/Exceptions.h"

namespace kq::wire {
namespace {

constexpr size_t kTypeOffset = sizeof(uint32_t);

struct Reader {
  template <class Field>
  void read(Field& field) {
    field = vel::Deserialize<Field>(cursor, end);
  }
  void read(Fault& fault) {
    fault = vel::Deserialize<Fault>(cursor, end);
    if (IsOutOfReach(fault)) throw ProtocolError("unknown fault");
  }
  // A value carries no length of its own: it takes all that is left of the message, so it must be
  // the last field. The view points into the queue's storage.
  void read(ValueBytes& value) {
    value = {std::exchange(cursor, end), end};
    if (value.size() > kMaxValueSize) throw ProtocolError("value too large");
  }

  const uint8_t* cursor;
  const uint8_t* end;
};

// Reads the fields of the alternative that has the given type.
template <class Variant, size_t Index = 0>
void ReadMessage(uint8_t type, Reader& reader, std::optional<Variant>& result) {
  // No alternative has the type. MessageSize accepts the types of both directions, so only this
  // tells them apart.
  if constexpr (Index == std::variant_size_v<Variant>) {
    throw ProtocolError("message of the wrong direction");
  } else {
    using Message = std::variant_alternative_t<Index, Variant>;
    if (type != Message::kType) return ReadMessage<Variant, Index + 1>(type, reader, result);
    Message& message = std::get<Index>(result.emplace(std::in_place_index<Index>));
    std::apply([&](auto&... fields) { (reader.read(fields), ...); }, Message::fields(message));
  }
}

template <class Variant>
std::optional<Variant> Take(ByteQueue& in) {
  std::optional<Variant> message;
  const std::span<const uint8_t> bytes = in.bytes();
  const std::optional<size_t> size = MessageSize(bytes);
  if (!size || bytes.size() < *size) return message;

  // The reader ends with this message, not with the queue: of 30 bytes whose length field holds
  // 16, it reads from 5 up to 20, and the last 10 wait for the next call.
  Reader reader{bytes.data() + kHeaderSize, bytes.data() + *size};
  try {
    ReadMessage(bytes[kTypeOffset], reader, message);
  } catch (const vel::Exception&) {
    throw ProtocolError("malformed message");
  }
  if (reader.cursor != reader.end) throw ProtocolError("message too long");
  const Hello* hello = std::get_if<Hello>(&*message);
  if (hello && (hello->magic != kMagic || hello->version != kVersion))
    throw ProtocolError("another version");
  // Comes last, so that a message that throws stays in the queue. Only the queue's positions
  // change, so the value's view still finds its bytes.
  in.consume(*size);
  return message;
}

// A size that can't be computed becomes UINT64_MAX, which isTooLarge then reports. Ask that before
// size(), which cuts the number to 32 bits.
uint64_t MeasureValue(const VarData& value) {
  try {
    return uint64_t{value.payloadSize(VarData::kCompact)} + sizeof(value.typeWord());
  } catch (const vel::OutOfRange&) {
    return UINT64_MAX;
  }
}

}  // namespace

// Keeps a reference, so the value must outlive this object and stay unchanged, or the measured
// size no longer fits.
OutgoingValue::OutgoingValue(const VarData& value) : value_(value), size_(MeasureValue(value)) {}

void OutgoingValue::encode(std::span<uint8_t> room) const {
  uint8_t* cursor = room.data();
  value_.serialize(cursor, cursor + room.size(), size(), VarData::kCompact);
}

// `value` is kept as a view, so its bytes must last until the last appendTo.
SharedUpdate::SharedUpdate(uint64_t quality, const vel::AbsTime& timestamp, ValueBytes value)
    : value_(value) {
  uint8_t* cursor = stamp_.data();
  const uint8_t* const end = cursor + stamp_.size();
  vel::Serialize(quality, cursor, end);
  vel::Serialize(timestamp, cursor, end);

  const size_t size = kLeadSize + kStampSize + value_.size();
  // wholeSize_ stays 0, which makes appendTo put the parts together each time.
  if (size > whole_.size()) return;
  // The zeros hold the places of the item and epoch, which appendTo overwrites in each copy.
  writeLead(whole_, 0, 0);
  std::memcpy(whole_.data() + kLeadSize, stamp_.data(), stamp_.size());
  if (!value_.empty())
    std::memcpy(whole_.data() + kLeadSize + kStampSize, value_.data(), value_.size());
  wholeSize_ = size;
}

void SharedUpdate::writeLead(std::span<uint8_t> room, ItemId item, Epoch epoch) const {
  const size_t size = kLeadSize + kStampSize + value_.size();
  uint8_t* cursor = room.data();
  const uint8_t* const end = cursor + kLeadSize;
  // Leaves out its own four bytes but counts the value, even if only the head is appended: an
  // Update of 40 bytes states 36.
  vel::Serialize(static_cast<uint32_t>(size - sizeof(uint32_t)), cursor, end);
  vel::Serialize(Update::kType, cursor, end);
  vel::Serialize(item, cursor, end);
  vel::Serialize(epoch, cursor, end);
}

std::span<uint8_t> SharedUpdate::appendHead(ByteQueue& out, ItemId item, Epoch epoch,
                                            size_t after) const {
  const size_t roomSize = kLeadSize + kStampSize + after;
  // Includes the room for the value, since a second `prepare` might move the storage. Only the
  // head is committed here; the caller fills and commits the rest.
  const std::span<uint8_t> room = out.prepare(roomSize).first(roomSize);
  writeLead(room, item, epoch);
  std::memcpy(room.data() + kLeadSize, stamp_.data(), stamp_.size());
  out.commit(kLeadSize + kStampSize);
  return room.subspan(kLeadSize + kStampSize);
}

void SharedUpdate::appendTo(ByteQueue& out, ItemId item, Epoch epoch) const {
  if (wholeSize_ != 0) {
    const std::span<uint8_t> prepared = out.prepare(wholeSize_);
    uint8_t* const room = prepared.data();
    // A copy of a fixed size is a few moves. What it writes past the Update isn't committed.
    if (prepared.size() >= whole_.size()) {
      // With 40 bytes kept and room for 100, this copies 64 and commits 40, so the next message
      // overwrites the other 24.
      std::memcpy(room, whole_.data(), whole_.size());
    } else {
      std::memcpy(room, whole_.data(), wholeSize_);
    }
    uint8_t* cursor = room + kItemOffset;
    vel::Serialize(item, cursor, room + kLeadSize);
    vel::Serialize(epoch, cursor, room + kLeadSize);
    return out.commit(wholeSize_);
  }
  const std::span<uint8_t> room = appendHead(out, item, epoch, value_.size());
  if (!value_.empty()) std::memcpy(room.data(), value_.data(), value_.size());
  out.commit(value_.size());
}

void SharedUpdate::appendHeadTo(ByteQueue& out, ItemId item, Epoch epoch) const {
  appendHead(out, item, epoch, 0);
}

std::optional<size_t> MessageSize(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  const uint8_t* cursor = bytes.data();
  const auto length = vel::Deserialize<uint32_t>(cursor, cursor + kHeaderSize);
  const uint8_t type = bytes[kTypeOffset];

  if (type < Hello::kType || type > AnswerWrites::kType) throw ProtocolError("unknown message");
  const bool hasValue = type == Write::kType || type == Update::kType || type == BrowseEntry::kType;
  const size_t size = sizeof length + size_t{length};
  // A length of 1 gives 5, a bare header, which is the least allowed; 0 gives 4 and throws.
  if (size < kHeaderSize || size > kMaxPlainSize + (hasValue ? kMaxValueSize : 0))
    throw ProtocolError("impossible length");
  return size;
}

std::optional<FlexDataUpdateHead> FlexDataUpdateAt(std::span<const uint8_t> bytes,
                                                   size_t smallest) {
  constexpr size_t kFields = kHeaderSize + sizeof(ItemId) + sizeof(Epoch) + sizeof(uint64_t) +
                             vel::AbsTime::kSerializedSize;
  constexpr size_t kHeadSize = kFields + sizeof(uint32_t);
  const std::optional<size_t> size = MessageSize(bytes);
  if (!size || *size < smallest || bytes[kTypeOffset] != Update::kType) return std::nullopt;
  // Four bytes beyond the head are needed, because the FlexData begins with its own size.
  if (bytes.size() < kHeadSize + sizeof(uint32_t)) return std::nullopt;

  FlexDataUpdateHead head{{}, kHeadSize, 0};
  const uint8_t* cursor = bytes.data() + kHeaderSize;
  const uint8_t* const end = bytes.data() + bytes.size();
  head.update.item = vel::Deserialize<ItemId>(cursor, end);
  head.update.epoch = vel::Deserialize<Epoch>(cursor, end);
  head.update.quality = vel::Deserialize<uint64_t>(cursor, end);
  head.update.timestamp = vel::Deserialize<vel::AbsTime>(cursor, end);
  if (vel::Deserialize<uint32_t>(cursor, end) != static_cast<uint32_t>(VarDataType::FlexData))
    return std::nullopt;
  head.flexDataSize = vel::Deserialize<uint32_t>(cursor, end);
  // That size counts its own four bytes, so it must be 1000 in a message of kHeadSize + 1000
  // bytes.
  if (head.flexDataSize != *size - kHeadSize) return std::nullopt;
  return head;
}

std::optional<ClientMessage> TakeClientMessage(ByteQueue& in) { return Take<ClientMessage>(in); }

std::optional<EngineMessage> TakeEngineMessage(ByteQueue& in) { return Take<EngineMessage>(in); }

std::optional<ItemId> ItemWrittenBy(std::span<const uint8_t> message) {
  // The type is read unchecked, so `message` must hold at least a header.
  if (message[kTypeOffset] != Write::kType) return std::nullopt;
  const uint8_t* cursor = message.data() + kHeaderSize;
  return vel::Deserialize<ItemId>(cursor, message.data() + message.size());
}

std::optional<VarData> DecodeValue(ValueBytes bytes) {
  const uint8_t* cursor = bytes.data();
  const uint8_t* const end = cursor + bytes.size();
  VarData value;
  try {
    value.deserialize(cursor, end, VarData::kCompact);
  } catch (const vel::DeserializationError&) {
    return std::nullopt;
  }
  // Bytes left over after a value make the whole invalid.
  if (cursor != end) return std::nullopt;
  return value;
}

VarData ReceivedValue(ValueBytes bytes) {
  if (bytes.empty()) return {};
  std::optional<VarData> value = DecodeValue(bytes);
  if (!value) throw ProtocolError("bytes that hold no value");
  return std::move(*value);
}

}  // namespace kq::wire
