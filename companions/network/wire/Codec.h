#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "kq/vel/Serialization.h"
#include "network/wire/ByteQueue.h"
#include "network/wire/Messages.h"
#include "network/wire/ValueFrame.h"
#include "quarn/hxstatic/VarData.h"

// Messages as bytes: [u32 length of the rest][u8 type][fields].
namespace kq::wire {

// The peer sent what no peer of this version sends. The connection can't go on.
class ProtocolError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

constexpr uint32_t kHeaderSize = sizeof(uint32_t) + sizeof(uint8_t);

// The size of a message on the wire.
template <class Message>
size_t EncodedSize(const Message& message) {
  const auto sizeOf = []<class Field>(const Field& field) -> size_t {
    if constexpr (std::same_as<Field, ValueBytes>) {
      return field.size();
    } else {
      return vel::SerializedSize(field);
    }
  };
  return std::apply([&](const auto&... fields) { return (kHeaderSize + ... + sizeOf(fields)); },
                    Message::fields(message));
}

// Writes `message` into room of EncodedSize(message) bytes. Its length also counts `valueToFollow`
// bytes, which the caller puts or sends after it in place of an empty `message.value`.
template <class Message>
void Encode(const Message& message, std::span<uint8_t> room, uint32_t valueToFollow = 0) {
  uint8_t* cursor = room.data();
  const uint8_t* const end = cursor + room.size();
  const auto put = [&]<class Field>(const Field& field) {
    if constexpr (std::same_as<Field, ValueBytes>) {
      vel::SerializeBytes(field.data(), field.size(), cursor, end);
    } else {
      vel::Serialize(field, cursor, end);
    }
  };
  put(static_cast<uint32_t>(room.size() - sizeof(uint32_t) + valueToFollow));
  put(Message::kType);
  std::apply([&](const auto&... fields) { (put(fields), ...); }, Message::fields(message));
}

// Appends `message`. If it throws, `out` is as it was.
template <class Message>
void Append(ByteQueue& out, const Message& message) {
  const size_t size = EncodedSize(message);
  Encode(message, out.prepare(size).first(size));
  out.commit(size);
}

// A value that is to be sent, measured once.
class OutgoingValue {
 public:
  explicit OutgoingValue(const VarData& value);

  bool isTooLarge() const { return size_ > kMaxValueSize; }
  // Whether decoding it takes more than its own 16 bytes, which only a value with guts does.
  bool decodesToMore() const { return (value_.typeWord() & VarDataGutsBit) != 0; }
  uint32_t size() const { return static_cast<uint32_t>(size_); }
  // Fills `room`, which has `size` bytes.
  void encode(std::span<uint8_t> room) const;

 private:
  const VarData& value_;
  uint64_t size_;
};

// Appends `message` with `value` in place of its own, which is empty. False, and nothing appended,
// for a value that would decode to more than kMaxDecodedSize.
template <class Message>
bool Append(ByteQueue& out, const Message& message, const OutgoingValue& value) {
  const size_t head = EncodedSize(message);
  const std::span<uint8_t> room = out.prepare(head + value.size());
  Encode(message, room.first(head), value.size());
  value.encode(room.subspan(head, value.size()));
  if (value.decodesToMore() && !HoldsValue(room.subspan(head, value.size()))) return false;
  out.commit(head + value.size());
  return true;
}

// An Update as each of its receivers gets it, but for the item and epoch of each: all else is
// encoded once, and copied.
class SharedUpdate {
 public:
  SharedUpdate(uint64_t quality, const vel::AbsTime& timestamp, ValueBytes value);

  // What Append of the Update would append.
  void appendTo(ByteQueue& out, ItemId item, Epoch epoch) const;
  // The same without the value, which the caller sends after it.
  void appendHeadTo(ByteQueue& out, ItemId item, Epoch epoch) const;

 private:
  static constexpr size_t kItemOffset = kHeaderSize;
  static constexpr size_t kEpochOffset = kItemOffset + sizeof(ItemId);
  static constexpr size_t kLeadSize = kEpochOffset + sizeof(Epoch);
  static constexpr size_t kStampSize = sizeof(uint64_t) + vel::AbsTime::kSerializedSize;
  // An Update of up to this many bytes, as of any scalar, is kept whole, so that each receiver's
  // copy is one copy and two fields.
  static constexpr size_t kLargestWhole = 64;

  // Gives the room that follows the head.
  std::span<uint8_t> appendHead(ByteQueue& out, ItemId item, Epoch epoch, size_t after) const;
  void writeLead(std::span<uint8_t> room, ItemId item, Epoch epoch) const;

  std::array<uint8_t, kStampSize> stamp_;
  ValueBytes value_;
  std::array<uint8_t, kLargestWhole> whole_{};
  size_t wholeSize_ = 0;  // 0 unless it is kept whole.
};

// The start of an Update whose value is one FlexData, which a receiver may take straight into
// storage of its own instead of copying it out of its receive buffer.
struct FlexDataUpdateHead {
  Update update;          // Without its value.
  size_t headSize;        // Of all before the FlexData's own bytes.
  uint32_t flexDataSize;  // All the rest of the message.
};
// Nothing unless `bytes` begin with such an Update, of at least `smallest` bytes, whose head has
// arrived and whose FlexData fills the rest. Throws ProtocolError as MessageSize does.
std::optional<FlexDataUpdateHead> FlexDataUpdateAt(std::span<const uint8_t> bytes, size_t smallest);

// The size of the message that `bytes` begin with; nothing until its header has arrived. Throws
// ProtocolError for an unknown type, or a length that a message of that type can't have.
std::optional<size_t> MessageSize(std::span<const uint8_t> bytes);

// Takes the first message from `in`, if it has arrived whole. Throws ProtocolError, also for a
// Hello of another version. A value's bytes last until `in` is next added to.
std::optional<ClientMessage> TakeClientMessage(ByteQueue& in);
std::optional<EngineMessage> TakeEngineMessage(ByteQueue& in);

// The item of one whole message, if that is a Write.
std::optional<ItemId> ItemWrittenBy(std::span<const uint8_t> message);

// The value that is all of `bytes`; nothing when they hold none.
std::optional<VarData> DecodeValue(ValueBytes bytes);
// DecodeValue for an engine's bytes, which it has checked: Null for none, else ProtocolError.
VarData ReceivedValue(ValueBytes bytes);

}  // namespace kq::wire
