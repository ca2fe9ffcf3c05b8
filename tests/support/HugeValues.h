#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

#include "network/wire/Codec.h"
#include "support/WirePeer.h"

// Values of the largest size, in the compact form, and a peer that writes them by hand.
namespace kq::test {

namespace huge {
constexpr uint32_t kRawBytes = 0x1009;
constexpr uint32_t kVector = 0x3007;
constexpr uint32_t kDictionary = 0x100C;
// A type word and a length or count.
constexpr uint32_t kHeadBytes = 2 * sizeof(uint32_t);
}  // namespace huge

// Raw bytes that fill the largest message; an engine passes them on.
inline std::vector<uint8_t> HugeRawBytes() {
  std::vector<uint8_t> value(wire::kMaxValueSize);
  const uint32_t head[] = {huge::kRawBytes, wire::kMaxValueSize - huge::kHeadBytes};
  std::memcpy(value.data(), head, sizeof head);
  return value;
}

// A Vector of empty Dictionaries that fills the largest message: eight bytes each, and each many
// times that once decoded, so an engine refuses it.
inline std::vector<uint8_t> HugeEmptyDictionaries() {
  const uint32_t count = (wire::kMaxValueSize - huge::kHeadBytes) / huge::kHeadBytes;
  std::vector<uint8_t> value(huge::kHeadBytes + size_t{count} * huge::kHeadBytes);
  const uint32_t head[] = {huge::kVector, count};
  std::memcpy(value.data(), head, sizeof head);
  const uint32_t dictionary[] = {huge::kDictionary, 0};
  for (size_t at = huge::kHeadBytes; at < value.size(); at += huge::kHeadBytes)
    std::memcpy(&value[at], dictionary, sizeof dictionary);
  return value;
}

// A peer of its own that writes to one variable by hand.
class HandWriter {
 public:
  HandWriter(uint16_t port, const vel::WideString& url) : peer_(Connected(context_, port)) {
    if (!peer_.send(wire::Hello()) || !peer_.send(wire::Open{kItem, true, false, 0, url}))
      throw std::runtime_error("the engine took no writer");
  }

  // Sends `value` in two pieces, so that it is never copied, and gives the engine's outcome.
  wire::Fault write(std::span<const uint8_t> value) {
    begin(value, value.size());
    return outcome();
  }
  // Sends the write of `value` up to its first `count` bytes, as a slow link would, and later the
  // rest, with the engine's outcome.
  void begin(std::span<const uint8_t> value, size_t count) {
    const wire::Write head{kItem, {}};
    std::vector<uint8_t> headBytes(wire::EncodedSize(head));
    wire::Encode(head, headBytes, static_cast<uint32_t>(value.size()));
    if (!peer_.sendBytes(headBytes) || !peer_.sendBytes(value.first(count)))
      throw std::runtime_error("the engine didn't take a huge value");
  }
  wire::Fault finish(std::span<const uint8_t> rest) {
    if (!peer_.sendBytes(rest)) throw std::runtime_error("the engine didn't take a huge value");
    return outcome();
  }
  wire::Fault write(const VarData& value) {
    if (!peer_.send(wire::Write{kItem, {}}, value))
      throw std::runtime_error("the engine didn't take a value");
    return outcome();
  }

 private:
  static constexpr wire::ItemId kItem = 1;

  static asio::ip::tcp::socket Connected(asio::io_context& context, uint16_t port) {
    asio::ip::tcp::socket socket(context);
    socket.connect({asio::ip::address_v4::loopback(), port});
    return socket;
  }

  wire::Fault outcome() {
    for (;;) {
      const std::optional<wire::EngineMessage> message = peer_.fromEngine();
      if (!message) throw std::runtime_error("a write had no outcome");
      if (const auto* done = std::get_if<wire::WritesDone>(&*message)) return done->fault;
    }
  }

  asio::io_context context_;
  WirePeer peer_;
};

// Writes `value` to `url` as a peer of its own, and gives the engine's outcome.
inline wire::Fault WriteByHand(uint16_t port, const vel::WideString& url,
                               std::span<const uint8_t> value) {
  return HandWriter(port, url).write(value);
}

}  // namespace kq::test
