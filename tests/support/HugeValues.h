#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

#include "network/wire/Codec.h"
#include "support/WirePeer.h"

// Values of the largest size, in the compact form, and a peer that writes one by hand.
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

// Writes `value` to `url` as a peer of its own, in two pieces so that it is never copied, and gives
// the engine's outcome.
inline wire::Fault WriteByHand(uint16_t port, const vel::WideString& url,
                               std::span<const uint8_t> value) {
  constexpr wire::ItemId kItem = 1;
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  socket.connect({asio::ip::address_v4::loopback(), port});
  WirePeer peer(std::move(socket));
  const wire::Write head{kItem, {}};
  std::vector<uint8_t> headBytes(wire::EncodedSize(head));
  wire::Encode(head, headBytes, static_cast<uint32_t>(value.size()));
  if (!peer.send(wire::Hello()) || !peer.send(wire::Open{kItem, true, false, 0, url}) ||
      !peer.sendBytes(headBytes) || !peer.sendBytes(value))
    throw std::runtime_error("the engine didn't take a huge value");
  for (;;) {
    const std::optional<wire::EngineMessage> message = peer.fromEngine();
    if (!message) throw std::runtime_error("a huge value had no outcome");
    if (const auto* done = std::get_if<wire::WritesDone>(&*message)) return done->fault;
  }
}

}  // namespace kq::test
