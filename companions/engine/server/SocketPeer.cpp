#include "engine/server/SocketPeer.h"

#include <algorithm>
#include <bit>

#include "network/wire/Settings.h"

namespace kq::engine {
namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;

// Windows takes any amount at once, and pins it all.
constexpr size_t kMostAtOnce = 1 << 20;
// Other peers get their turn after this much. It is more than a turn receives, so that the engine
// itself is never the reason why a subscriber falls behind.
constexpr size_t kMostSentInTurn = 4 * kMostAtOnce;

constexpr auto kTick = std::chrono::milliseconds(wire::kHeartbeatInterval) / 2;
constexpr uint64_t kGreetingTicks = 10s / kTick;
constexpr uint64_t kSilentTicks = wire::kClientSilenceLimit / kTick;
constexpr uint64_t kStalledTicks = wire::kClientStallLimit / kTick;
constexpr uint64_t kRightsRefreshTicks = 30s / kTick;

uint32_t AddressOf(const tcp::socket& socket) {
  return std::bit_cast<uint32_t>(socket.remote_endpoint().address().to_v4().to_bytes());
}

}  // namespace

SocketPeer::SocketPeer(Loop& loop, Variables& variables, Checker& checker, tcp::socket socket,
                       Seats::Seat seat)
    : Peer(loop, variables, checker, AddressOf(socket)),
      seat_(std::move(seat)),
      socket_(std::move(socket)),
      timer_(loop.context()),
      answerTimer_(loop.context()) {}

template <class... Arguments>
auto SocketPeer::then(void (SocketPeer::*step)(Arguments...)) {
  return [this, owner = shared_from_this(), step](std::error_code error, Arguments... arguments) {
    if (error) return fail();
    attempt([&] { (this->*step)(arguments...); });
  };
}

void SocketPeer::start() noexcept {
  attempt([&] {
    socket_.set_option(tcp::no_delay(true));
    socket_.set_option(tcp::socket::keep_alive(true));
    // Closing leaves nothing behind: neither unsent bytes nor a claim on the port.
    socket_.set_option(tcp::socket::linger(true, 0));
    socket_.non_blocking(true);
    receive();
    awaitTick();
  });
}

void SocketPeer::receive() {
  const std::span<uint8_t> room = input_.room();
  socket_.async_read_some(asio::buffer(room.data(), room.size()), then(&SocketPeer::onReceived));
}

void SocketPeer::onReceived(size_t count) {
  input_.commit(count);
  hasReceivedSinceTick_ = true;
  if (handleAll(input_)) receive();
}

void SocketPeer::resume() {
  if (handleAll(input_)) receive();
}

void SocketPeer::send(Output& output) {
  if (awaitsRoom_) return;
  for (size_t total = 0; total < kMostSentInTurn;) {
    const auto [batch, tail] = output.next();
    if (batch.empty() && tail.empty()) return;
    const std::array pieces{asio::buffer(batch.data(), batch.size()),
                            asio::buffer(tail.data(), std::min(tail.size(), kMostAtOnce))};
    std::error_code error;
    const size_t count = tail.empty() ? socket_.send(pieces[0], 0, error)  //
                                      : socket_.send(pieces, 0, error);
    if (error == asio::error::would_block) break;
    if (error) return fail();
    output.consume(count);
    total += count;
    hasSentSinceTick_ = true;
  }
  socket_.async_wait(tcp::socket::wait_write, then(&SocketPeer::onRoom));
  awaitsRoom_ = true;
}

void SocketPeer::onRoom() {
  awaitsRoom_ = false;
  output();
}

void SocketPeer::awaitTick() {
  timer_.expires_after(kTick);
  timer_.async_wait(then(&SocketPeer::onTick));
}

// Silence and stalls are counted in ticks, so that a loop that was held up makes none. The time in
// which the engine itself reads nothing, while it checks a value, isn't silence; a stall is time in
// which bytes wait for the socket and it takes none.
void SocketPeer::onTick() {
  ++ticks_;
  input_.onTick();
  silentTicks_ = std::exchange(hasReceivedSinceTick_, false) || isWaiting() ? 0 : silentTicks_ + 1;
  if (silentTicks_ >= kSilentTicks) return fail();
  const bool hasSent = std::exchange(hasSentSinceTick_, false);
  stalledTicks_ = awaitsRoom_ && !hasSent ? stalledTicks_ + 1 : 0;
  if (stalledTicks_ >= kStalledTicks) return fail();
  if (!hasGreeted()) {
    if (ticks_ >= kGreetingTicks) return fail();
  } else if (!hasSent && !awaitsRoom_) {
    output().trim();
    output().addAtOnce(wire::Heartbeat());
  }
  if (ticks_ % kRightsRefreshTicks == 0) refreshRights();
  awaitTick();
}

// Armed once for a whole gathering of answers, not at each write, since arming costs a system call.
void SocketPeer::awaitAnswerTime() {
  answerTimer_.expires_after(kAnswerDelay);
  answerTimer_.async_wait(then(static_cast<void (SocketPeer::*)()>(&SocketPeer::onAnswerTime)));
}

void SocketPeer::hangUp() noexcept {
  closeSocket();
  timer_.cancel();
  answerTimer_.cancel();
}

// The socket's own destructor would switch the discarding off.
void SocketPeer::closeSocket() noexcept {
  std::error_code ignored;
  socket_.close(ignored);
}

}  // namespace kq::engine
