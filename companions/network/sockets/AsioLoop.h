#pragma once

#include <atomic>
#include <optional>
#include <thread>

#include <asio/io_context.hpp>

#include "network/sockets/EventLoop.h"

namespace kq::net {

class AsioLoop final : public EventLoop, public std::enable_shared_from_this<AsioLoop> {
 public:
  // Its connections go to `port` of their machines. Without a port, each fails as one to a machine
  // where nothing listens.
  explicit AsioLoop(std::optional<uint16_t> port);
  ~AsioLoop() override { stop(); }

  void post(Task task) override;
  void postAfter(std::chrono::microseconds delay, Task task) override;
  bool isCurrent() const override;
  std::shared_ptr<EngineSocket> connect(const vel::WideString& machine,
                                        EngineSocketHandler& handler) override;
  void stop() noexcept override;
  // Stops it without waiting: it starts no further task, and its thread ends.
  void halt() noexcept;
  // Whether it has been stopped. Cheap enough for a task to ask between the callbacks that it
  // makes.
  bool isStopping() const noexcept { return isStopping_.load(std::memory_order_relaxed); }

  asio::io_context& context() { return context_; }
  std::optional<uint16_t> port() const { return port_; }

 private:
  void run();

  const std::optional<uint16_t> port_;
  mutable asio::io_context context_{1};
  std::atomic<bool> isStopping_ = false;
  std::thread thread_;
};

}  // namespace kq::net
