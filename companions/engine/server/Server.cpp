/*
 * Opens the listening sockets and makes SocketPeers of the connections that it accepts. A Listener
 * stays alive through the handler that it has pending, for an accept or for a pause, and each
 * handler arms the next. A seat is taken before the accept and then moves with the socket into the
 * peer.
 */
#include "engine/server/Server.h"

#include "engine/server/SocketPeer.h"
#include "platform/Hosts.h"

namespace kq::engine {
namespace {

using asio::ip::address_v4;
using asio::ip::tcp;

// Without a seat or a descriptor for it, a newcomer waits in the system's queue, and would wake us
// for ever.
constexpr std::chrono::milliseconds kPauseAfterFailure{100};

// Owned by the event that it waits for.
class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // The first accept can't be armed in here, since shared_from_this works only once a shared_ptr
  // owns the object.
  Listener(Loop& loop, Variables& variables, Checker& checker, Seats& seats,
           const tcp::endpoint& endpoint)
      : loop_(loop),
        variables_(variables),
        checker_(checker),
        seats_(seats),
        acceptor_(loop.context(), endpoint.protocol()),
        pause_(loop.context()) {
    if (!platform::ClaimListeningPort(acceptor_.native_handle()))
      throw std::system_error(asio::error::no_protocol_option);
    acceptor_.bind(endpoint);
    acceptor_.listen();
  }

  void accept() {
    std::optional<Seats::Seat> seat = seats_.take();
    if (!seat) return acceptLater();
    acceptor_.async_accept([self = shared_from_this(), seat = std::move(*seat)](
                               std::error_code error, tcp::socket socket) mutable {
      if (error) return self->acceptLater();
      // The newcomer's seat still counts here, so after the last free one this finds none and
      // pauses.
      self->accept();
      self->welcome(std::move(socket), std::move(seat));
    });
  }

 private:
  void acceptLater() {
    pause_.expires_after(kPauseAfterFailure);
    pause_.async_wait([self = shared_from_this()](std::error_code) { self->accept(); });
  }

  // If the peer can't be made, the socket and the seat are destroyed, which closes the one and
  // gives back the other.
  void welcome(tcp::socket socket, Seats::Seat seat) {
    try {
      std::make_shared<SocketPeer>(loop_, variables_, checker_, std::move(socket), std::move(seat))
          ->start();
    } catch (const std::exception&) {
      // It has left already, or there is no memory for it.
    }
  }

  Loop& loop_;
  Variables& variables_;
  Checker& checker_;
  Seats& seats_;
  tcp::acceptor acceptor_;
  asio::steady_timer pause_;
};

}  // namespace

Server::Server(const address_v4& address, uint16_t port) {
  listen(address, port);
  // The wildcard address takes loopback calls too, and a second listener would ask for the same
  // port again.
  if (address != address_v4::any() && address != address_v4::loopback())
    listen(address_v4::loopback(), port);
  loop_.start();
}

void Server::listen(const address_v4& address, uint16_t port) {
  const std::string endpoint = address.to_string() + ':' + std::to_string(port);
  try {
    std::make_shared<Listener>(loop_, variables_, checker_, seats_, tcp::endpoint(address, port))
        ->accept();
  } catch (const std::system_error& error) {
    throw std::runtime_error(endpoint + ": " + error.code().message());
  }
  endpoints_ += endpoints_.empty() ? endpoint : " and " + endpoint;
}

}  // namespace kq::engine
