#pragma once

#include <cstdint>
#include <string>

#include <asio/ip/address_v4.hpp>

#include "engine/server/Checker.h"
#include "engine/server/Loop.h"
#include "engine/server/Seats.h"
#include "engine/server/Variables.h"
#include "platform/Handles.h"

namespace kq::engine {

// Serves this machine's variables, on threads of its own, for as long as it exists.
class Server {
 public:
  // Listens at `address`, and on loopback too, where this machine's own clients call. Throws an
  // exception that says why it can't.
  Server(const asio::ip::address_v4& address, uint16_t port);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  // The checker stops first: a job that ended once the loop no longer took its word would give its
  // value back on a checking thread, while the loop may still use the storage of that value's
  // peer.
  ~Server() {
    checker_.stop();
    loop_.stop();
  }

  // Where it listens, in words.
  const std::string& endpoints() const { return endpoints_; }

 private:
  void listen(const asio::ip::address_v4& address, uint16_t port);

  // Destroyed after the loop has stopped, and with it the peers that use it.
  Checker checker_;
  Loop loop_;
  Variables variables_{loop_.mailbox()};
  Seats seats_{platform::HandleLimit()};
  std::string endpoints_;
};

}  // namespace kq::engine
