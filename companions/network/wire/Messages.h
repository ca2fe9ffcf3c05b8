#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <variant>

#include "kq/vel/AbsTime.h"
#include "kq/vel/StringBase.h"
#include "network/wire/Fault.h"

class VarData;

// What a client and an engine say to each other; docs/wire-format.md has the conversation. `fields`
// lists a message's members in their order on the wire.
namespace kq::wire {

constexpr uint32_t kMagic = 0x4C4B5348;  // "HSKL"
// 2: the client says that it is alive too. 3: the engine may gather the answers to writes until the
// client asks for them.
constexpr uint16_t kVersion = 3;

constexpr uint32_t kMaxValueSize = 256 << 20;
// The longest message without a value, and so the most that one with a value adds to it.
constexpr uint32_t kMaxPlainSize = 64 << 10;

// The rest of a message: a VarData in the compact form without its frame, or nothing for no value.
// In a received message it points into the receive buffer, and has not been looked at.
using ValueBytes = std::span<const uint8_t>;

// Chosen by the client, and not used again on the connection.
using ItemId = uint32_t;
// Counts how often an item's delivery was switched on, so that values from before can be told.
using Epoch = uint16_t;

// The first message in each direction.
struct Hello {
  static constexpr uint8_t kType = 1;
  uint32_t magic = kMagic;
  uint16_t version = kVersion;
  static auto fields(auto& m) { return std::tie(m.magic, m.version); }
};

struct Open {
  static constexpr uint8_t kType = 2;
  ItemId item = 0;
  bool writes = false;
  bool deliver = false;
  Epoch epoch = 0;
  vel::WideString url;
  static auto fields(auto& m) { return std::tie(m.item, m.writes, m.deliver, m.epoch, m.url); }
};

struct SetDelivery {
  static constexpr uint8_t kType = 3;
  ItemId item = 0;
  bool deliver = false;
  Epoch epoch = 0;
  static auto fields(auto& m) { return std::tie(m.item, m.deliver, m.epoch); }
};

struct Write {
  static constexpr uint8_t kType = 4;
  ItemId item = 0;
  ValueBytes value;
  static auto fields(auto& m) { return std::tie(m.item, m.value); }
};

struct Close {
  static constexpr uint8_t kType = 5;
  ItemId item = 0;
  static auto fields(auto& m) { return std::tie(m.item); }
};

struct Browse {
  static constexpr uint8_t kType = 6;
  vel::WideString path;  // Process and folders as a relative URL; empty for the processes.
  static auto fields(auto& m) { return std::tie(m.path); }
};

struct Heartbeat {
  static constexpr uint8_t kType = 7;
  static auto fields(auto&) { return std::tie(); }
};

// Asks for the answers to all writes before it at once, rather than after a few milliseconds.
struct AnswerWrites {
  static constexpr uint8_t kType = 13;
  static auto fields(auto&) { return std::tie(); }
};

// The answer to Open, and every later change.
struct Status {
  static constexpr uint8_t kType = 8;
  ItemId item = 0;
  Fault fault = Fault::None;
  static auto fields(auto& m) { return std::tie(m.item, m.fault); }
};

struct Update {
  static constexpr uint8_t kType = 9;
  ItemId item = 0;
  Epoch epoch = 0;
  uint64_t quality = 0;
  vel::AbsTime timestamp;
  ValueBytes value;
  // Not on the wire: the value already taken apart, by a receiver that took a large one straight
  // into storage of its own. Then `value` is empty.
  const VarData* decoded = nullptr;
  static auto fields(auto& m) { return std::tie(m.item, m.epoch, m.quality, m.timestamp, m.value); }
};

// The outcome of the connection's next `count` writes.
struct WritesDone {
  static constexpr uint8_t kType = 10;
  uint32_t count = 0;
  Fault fault = Fault::None;
  static auto fields(auto& m) { return std::tie(m.count, m.fault); }
};

struct BrowseEntry {
  static constexpr uint8_t kType = 11;
  uint16_t kind = 0;  // A BrowseKind.
  vel::WideString name;
  ValueBytes value;
  static auto fields(auto& m) { return std::tie(m.kind, m.name, m.value); }
};

struct BrowseEnd {
  static constexpr uint8_t kType = 12;
  Fault fault = Fault::None;
  static auto fields(auto& m) { return std::tie(m.fault); }
};

using ClientMessage =
    std::variant<Hello, Open, SetDelivery, Write, Close, Browse, Heartbeat, AnswerWrites>;
using EngineMessage =
    std::variant<Hello, Heartbeat, Status, Update, WritesDone, BrowseEntry, BrowseEnd>;

}  // namespace kq::wire
