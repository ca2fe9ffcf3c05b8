#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "interfaces/Export.h"
#include "interfaces/Unknown.h"
#include "kq/vel/StringBase.h"
#include "network/wire/Messages.h"

// What HXSOCK offers HXREALT and HXBROW. Asio keeps state of its own in each module that uses it,
// so on the client's side it stays behind these interfaces, in HXSOCK alone.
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

// A thread that runs tasks one after the other. An exception ends only its task.
class EventLoop {
 public:
  using Task = std::function<void()>;

  virtual ~EventLoop() = default;

  // On any thread.
  virtual void post(Task task) = 0;
  virtual void postAfter(std::chrono::microseconds delay, Task task) = 0;
  virtual bool isCurrent() const = 0;

  // On the loop's thread. The handler is not called from within.
  virtual std::shared_ptr<EngineSocket> connect(const vel::WideString& machine,
                                                EngineSocketHandler& handler) = 0;

  // On another thread: waits for the running task, after which none runs any more.
  virtual void stop() noexcept = 0;
};

// What NewQuarnSession makes.
class ISession : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x7B1C54E2, 0x0D6A, 0x4F39, {0x9E, 0x57, 0x2A, 0xC4, 0x81, 0x6B, 0xD3, 0x0F}};

  virtual std::shared_ptr<EventLoop> newLoop() = 0;
};

class ServiceUser {
 public:
  // Called by StopQuarnSockets.
  virtual void shutDown() noexcept = 0;

 protected:
  ~ServiceUser() = default;
};

}  // namespace kq::net

// The started service's session, with one reference, for a user that is to end with the service.
HOSKEL_EXPORT bool JoinQuarnSockets(const std::weak_ptr<kq::net::ServiceUser>& user,
                                    kq::net::ISession** session);
