#pragma once

#include <thread>

#include <asio/io_context.hpp>

#include "network/sockets/EventLoop.h"

namespace kq::net {

class AsioLoop final : public EventLoop, public std::enable_shared_from_this<AsioLoop> {
 public:
  // Its connections go to `port` of their machines.
  explicit AsioLoop(uint16_t port);
  ~AsioLoop() override { stop(); }

  void post(Task task) override;
  void postAfter(std::chrono::microseconds delay, Task task) override;
  bool isCurrent() const override;
  std::shared_ptr<EngineSocket> connect(const vel::WideString& machine,
                                        EngineSocketHandler& handler) override;
  void stop() noexcept override;

  asio::io_context& context() { return context_; }
  uint16_t port() const { return port_; }

 private:
  void run();

  const uint16_t port_;
  mutable asio::io_context context_{1};
  std::thread thread_;
};

}  // namespace kq::net
