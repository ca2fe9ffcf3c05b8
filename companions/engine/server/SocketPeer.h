#pragma once

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "engine/server/Peer.h"
#include "engine/server/Seats.h"

namespace kq::engine {

// A peer on a TCP socket. It is owned by the events that it waits for.
class SocketPeer final : public Peer {
 public:
  SocketPeer(Loop& loop, Variables& variables, Checker& checker, asio::ip::tcp::socket socket,
             Seats::Seat seat);
  ~SocketPeer() { closeSocket(); }

  void start() noexcept;

 private:
  // A completion handler that attempts `step`, or fails the peer after an error.
  template <class... Arguments>
  auto then(void (SocketPeer::*step)(Arguments...));

  void receive();
  void onReceived(size_t count);
  void send(Output& output) override;
  void resume() override;
  void onRoom();
  void awaitTick();
  void onTick();
  void awaitAnswerTime() override;
  void hangUp() noexcept override;
  void closeSocket() noexcept;

  Seats::Seat seat_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  asio::steady_timer answerTimer_;
  Input input_;
  uint64_t ticks_ = 0;
  uint64_t silentTicks_ = 0;
  uint64_t stalledTicks_ = 0;
  bool hasSentSinceTick_ = false;
  bool hasReceivedSinceTick_ = false;
  bool awaitsRoom_ = false;
};

}  // namespace kq::engine
