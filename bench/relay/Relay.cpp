// hoskel-relay: the floor under the engine's figures. It accepts a writer and then a reader on
// loopback, and copies the writer's bytes to the reader as they come, until either closes. It does
// no more than a server must, so a figure of the engine's is read against it.
//
// It says "hoskel-relay listens on PORT" once it listens.

#include <array>
#include <cstddef>
#include <iostream>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

namespace {

using asio::ip::tcp;

// As much as a read of loopback gives at once.
constexpr std::size_t kChunk = 64 * 1024;

tcp::socket Accept(tcp::acceptor& acceptor) {
  tcp::socket socket = acceptor.accept();
  socket.set_option(tcp::no_delay(true));
  return socket;
}

}  // namespace

int main() {
  asio::io_context context;
  tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  std::cout << "hoskel-relay listens on " << acceptor.local_endpoint().port() << std::endl;
  tcp::socket from = Accept(acceptor);
  tcp::socket to = Accept(acceptor);

  std::array<char, kChunk> bytes{};
  asio::error_code failure;
  while (!failure) {
    const std::size_t count = from.read_some(asio::buffer(bytes), failure);
    if (!failure) asio::write(to, asio::buffer(bytes.data(), count), failure);
  }
  return 0;
}
