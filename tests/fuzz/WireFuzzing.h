#pragma once

#include <algorithm>

#include "fuzz/Require.h"
#include "network/wire/Codec.h"

namespace kq::test {

// Feeds a stream to a decoder in pieces. Each message that it gives must be written in as many
// bytes as it came in, and those must read back as the same message.
template <class Variant>
void FuzzStream(std::span<const uint8_t> stream, std::optional<Variant> (*take)(wire::ByteQueue&)) {
  const auto write = [](const Variant& message, wire::ByteQueue& out) {
    std::visit([&](const auto& alternative) { wire::Append(out, alternative); }, message);
  };
  const auto decodeValue = [](const auto& message) {
    if constexpr (requires { message.value; }) {
      Require(wire::HoldsValue(message.value) == wire::DecodeValue(message.value).has_value(),
              "an engine passes on exactly what a client can read");
    }
  };

  wire::ByteQueue in;
  for (size_t piece = 1; !stream.empty(); piece += 3) {
    in.append(stream.first(std::min(piece, stream.size())));
    stream = stream.subspan(std::min(piece, stream.size()));
    for (;;) {
      const size_t before = in.size();
      std::optional<Variant> message;
      try {
        message = take(in);
      } catch (const wire::ProtocolError&) {
        return;
      }
      if (!message) break;
      std::visit(decodeValue, *message);

      wire::ByteQueue once, copy, twice;
      write(*message, once);
      Require(once.size() == before - in.size(), "a message keeps its size");
      copy.append(once.bytes());
      write(take(copy).value(), twice);
      Require(std::ranges::equal(once.bytes(), twice.bytes()), "a message reads back the same");
    }
  }
}

}  // namespace kq::test
