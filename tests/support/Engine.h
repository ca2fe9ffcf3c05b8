#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "support/ChildProcess.h"
#include "support/System.h"

namespace kq::test {

// A port on loopback that nobody uses at this moment.
inline uint16_t FreePort() {
  asio::io_context context;
  const asio::ip::tcp::endpoint anyPort(asio::ip::address_v4::loopback(), 0);
  return asio::ip::tcp::acceptor(context, anyPort, false).local_endpoint().port();
}

// A real engine on the scratch machine, which it sets up. HOSKEL_PORT is set for this process and
// its children, so make it before the library starts. The test program links hoskel::asio and NEEDS
// hoskel-engine. An engine that doesn't start throws.
class Engine {
 public:
  Engine() {
    // Another process may take the port between our look and the engine's.
    constexpr int kPortsToTry = 5;
    for (int tries = 1;; ++tries) {
      port_ = FreePort();
      SetEnvironment("HOSKEL_PORT", std::to_string(port_));
      if (tryStart()) return;
      if (tries == kPortsToTry || line_.find(':' + std::to_string(port_)) == std::string::npos)
        throw std::runtime_error(line_);
    }
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine() { stop(); }

  static std::filesystem::path program() { return BuiltProgram("hoskel-engine"); }

  uint16_t port() const { return port_; }
  // What it said when it started.
  const std::string& line() const { return line_; }
  ChildProcess& process() { return process_.value(); }

  // After `stop` or `kill`: starts it on the same port, and returns when it listens.
  void start() {
    if (!tryStart()) throw std::runtime_error(line_);
  }

  // Fails the test unless it ends cleanly, as it doesn't after a crash or a sanitizer's report.
  // After `stop` or `kill`, until `start`, its port stays bound but not listening, so that no other
  // test, nor a connection's own end, takes it.
  void stop() {
    if (!process_) return;
    thaw();
    process_->terminate();
    EXPECT_EQ(process_->wait(), 0) << "the engine's exit status";
    process_.reset();
    holdPort();
  }

  void kill() {
    process().kill();
    process_.reset();
    frozen_ = false;
    holdPort();
  }

  void restart() {
    stop();
    start();
  }

  void freeze() {
    if (!std::exchange(frozen_, true)) process().freeze();
  }
  void thaw() {
    if (std::exchange(frozen_, false)) process().thaw();
  }

 private:
  // Should another have taken it meanwhile, the next start says so.
  void holdPort() noexcept {
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port_);
    asio::error_code ignored;
    portHolder_.open(endpoint.protocol(), ignored);
    // Past the connections that the engine left waiting.
    portHolder_.set_option(asio::ip::tcp::socket::reuse_address(true), ignored);
    portHolder_.bind(endpoint, ignored);
  }

  bool tryStart() {
    if (portHolder_.is_open()) portHolder_.close();
    // Without arguments the program first offers itself to a service manager, which Wine takes
    // ten seconds to turn down. Its start without them has tests of its own.
    line_ = process_.emplace(program(), Arguments{"-console"})
                .readLine()
                .value_or("the engine said nothing");
    if (line_.starts_with("hoskel-engine listens on ")) return true;
    process_.reset();
    return false;
  }

  asio::io_context context_;
  asio::ip::tcp::socket portHolder_{context_};
  uint16_t port_ = 0;
  std::string line_;
  std::optional<ChildProcess> process_;
  bool frozen_ = false;
};

}  // namespace kq::test
