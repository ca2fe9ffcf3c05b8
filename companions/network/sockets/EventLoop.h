#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "kq/vel/StringBase.h"
#include "network/sockets/EngineSocket.h"

namespace kq::net {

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

}  // namespace kq::net
