#pragma once

#include <cstdint>
#include <span>

#include "network/wire/Messages.h"

namespace kq::net {

// Called on the loop's thread, until `onLost` or the socket's `close`. An exception ends the
// connection.
class EngineSocketHandler {
 public:
  // The engine has answered the greeting.
  virtual void onConnected() = 0;
  // Every message but Hello and Heartbeat.
  virtual void onMessage(const wire::EngineMessage& message) = 0;
  // The answer to `awaitRoom`.
  virtual void onRoom() {}
  // About once a second.
  virtual void onTick() {}
  // The connection could not be made, or has ended. It is closed.
  virtual void onLost(wire::Fault fault) = 0;

 protected:
  ~EngineSocketHandler() = default;
};

// One attempt at a connection to an engine. It must be closed before its loop is destroyed.
class EngineSocket {
 public:
  virtual ~EngineSocket() = default;

  // On any thread: hands over as many of the bytes as the system takes at once.
  virtual size_t trySend(std::span<const uint8_t> bytes) noexcept = 0;
  // On any thread, after `trySend` left bytes over.
  virtual void awaitRoom() = 0;
  // On the loop's thread, or once the loop has stopped. What the system still holds is discarded,
  // so that a write that was reported as lost can't arrive after later ones.
  virtual void close() noexcept = 0;
};

}  // namespace kq::net
