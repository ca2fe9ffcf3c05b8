#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "network/wire/Codec.h"
#include "support/Wait.h"

namespace kq::test {

// One end of a connection that a test plays by hand, message by message.
class WirePeer {
 public:
  explicit WirePeer(asio::ip::tcp::socket socket) : socket_(std::move(socket)) {
    socket_.set_option(asio::ip::tcp::no_delay(true));
    socket_.non_blocking(true);
  }

  // False when the other end has gone, or takes nothing more before the deadline.
  bool sendBytes(std::span<const uint8_t> bytes) {
    std::error_code error;
    const auto done = [&] {
      do {
        bytes = bytes.subspan(socket_.send(asio::buffer(bytes.data(), bytes.size()), 0, error));
      } while (!error && !bytes.empty());
      return error != asio::error::would_block;
    };
    return WaitUntil(done) && bytes.empty();
  }

  template <class Message, class... Value>
  bool send(const Message& message, const Value&... value) {
    wire::ByteQueue out;
    wire::Append(out, message, wire::OutgoingValue(value)...);
    return sendBytes(out.bytes());
  }

  // Nothing when the other end has gone, or is silent until the deadline. A value's bytes last
  // until the next call.
  std::optional<wire::ClientMessage> fromClient() { return receive(wire::TakeClientMessage); }
  std::optional<wire::EngineMessage> fromEngine() { return receive(wire::TakeEngineMessage); }

  // Whether a receive has found that the other end has gone.
  bool ended() const { return ended_; }
  asio::ip::tcp::socket& socket() { return socket_; }

 private:
  template <class Message>
  std::optional<Message> receive(std::optional<Message> (*take)(wire::ByteQueue&)) {
    std::optional<Message> message;
    const auto done = [&] {
      while (!(message = take(received_)) && !ended_) {
        const std::span<uint8_t> room = received_.prepare(1 << 16);
        std::error_code error;
        received_.commit(socket_.receive(asio::buffer(room.data(), room.size()), 0, error));
        if (error == asio::error::would_block) return false;
        ended_ = static_cast<bool>(error);
      }
      return true;
    };
    return WaitUntil(done) ? message : std::nullopt;
  }

  asio::ip::tcp::socket socket_;
  wire::ByteQueue received_;
  bool ended_ = false;
};

}  // namespace kq::test
