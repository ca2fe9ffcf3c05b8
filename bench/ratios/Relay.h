#pragma once

#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "Arrivals.h"
#include "support/ChildProcess.h"

namespace kq::bench {

// A writer and a reader on either side of hoskel-relay: the same jobs as the engine is given,
// done with nothing but a socket's bytes.
class RelayLink {
 public:
  RelayLink();
  RelayLink(const RelayLink&) = delete;
  RelayLink& operator=(const RelayLink&) = delete;
  ~RelayLink();

  double medianMicroseconds();
  double doublesPerSecond();
  double bytesPerSecond();

 private:
  void send(const void* bytes, std::size_t size);
  void read();
  // Until the reader has had every byte sent.
  void awaitAll();

  test::ChildProcess relay_;
  asio::io_context context_;
  asio::ip::tcp::socket writer_{context_};
  asio::ip::tcp::socket reader_{context_};
  uint64_t sent_ = 0;  // bytes, by the writing thread
  Arrivals received_;  // bytes, in whole doubles
  std::thread reading_;
};

}  // namespace kq::bench
