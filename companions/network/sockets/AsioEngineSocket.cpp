#include "network/sockets/AsioEngineSocket.h"

#include <algorithm>
#include <bit>

#include "kq/vel/DLLAlloc.h"
#include "kq/vel/exception/Exception.h"
#include "kq/vel/flex/FdAccess.h"
#include "kq/vel/flex/FlexData.h"
#include "kq/vel/osdep/HostInfo.h"
#include "network/sockets/Machines.h"
#include "network/wire/Codec.h"
#include "network/wire/Settings.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::net {
namespace {

using asio::ip::tcp;
using wire::Fault;

constexpr size_t kReceiveSize = 64 << 10;
// An Update of a FlexData this large is received into the value's own storage.
constexpr size_t kSmallestTakenWhole = 1 << 20;

std::optional<uint32_t> Resolve(const vel::WideString& machine) {
  try {
    return vel::osdep::GetRemoteHostAddress(machine);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

template <class... Arguments>
auto AsioEngineSocket::then(void (AsioEngineSocket::*step)(Arguments...)) {
  return [self = shared_from_this(), step](Arguments... arguments) {
    try {
      if (self->handler_) ((*self).*step)(arguments...);
    } catch (const wire::ProtocolError&) {
      self->fail(Fault::ProtocolViolation);
    } catch (...) {
      self->fail(Fault::Disconnected);
    }
  };
}

void AsioEngineSocket::start(const vel::WideString& machine) {
  const auto dial = then(&AsioEngineSocket::dial);
  if (IsPlainlyLocal(machine)) return loop_.post([dial] { dial(vel::osdep::kLoopbackAddress); });

  // A lookup can't be cancelled and may take long, so nobody ever waits for its thread.
  std::thread([machine, dial, weakLoop = loop_.weak_from_this()] {
    const std::optional<uint32_t> address = Resolve(machine);
    try {
      if (const auto loop = weakLoop.lock()) loop->post([dial, address] { dial(address); });
    } catch (const std::bad_alloc&) {
      // The caller's own time-out ends this attempt.
    }
  }).detach();
}

void AsioEngineSocket::dial(std::optional<uint32_t> address) {
  if (!address) return fail(Fault::NameNotResolved);
  if (!loop_.port()) return fail(Fault::NothingListening);
  socket_.emplace(loop_.context(), tcp::v4());
  socket_->set_option(tcp::no_delay(true));
  socket_->set_option(tcp::socket::linger(true, 0));
  socket_->non_blocking(true);

  const asio::ip::address_v4 host(std::bit_cast<asio::ip::address_v4::bytes_type>(*address));
  socket_->async_connect({host, *loop_.port()}, then(&AsioEngineSocket::onDialled));
  loop_.postAfter(wire::kHeartbeatInterval, then(&AsioEngineSocket::onTick));
}

void AsioEngineSocket::onDialled(std::error_code error) {
  if (error == asio::error::connection_refused) return fail(Fault::NothingListening);
  if (error) return fail(Fault::NoRoute);
  // With nothing listening, the system may pick the engine's port for our own end.
  if (socket_->local_endpoint() == socket_->remote_endpoint()) return fail(Fault::NothingListening);

  phase_ = Phase::Greeting;
  silentTicks_ = 0;
  wire::ByteQueue hello;
  wire::Append(hello, wire::Hello{});
  if (trySend(hello.bytes()) != hello.size()) return fail(Fault::Disconnected);
  receive();
}

void AsioEngineSocket::receive() {
  if (largeValue_) {
    uint8_t* const next = largeValue_->storage.get() + largeValue_->filled;
    return socket_->async_read_some(asio::buffer(next, largeValue_->size - largeValue_->filled),
                                    then(&AsioEngineSocket::onValueReceived));
  }
  if (received_.empty() && std::exchange(trimDue_, false)) received_.trim();
  const std::span<uint8_t> room = received_.prepare(kReceiveSize);
  socket_->async_read_some(asio::buffer(room.data(), room.size()),
                           then(&AsioEngineSocket::onReceived));
}

void AsioEngineSocket::onReceived(std::error_code error, size_t count) {
  if (error) return fail(Fault::Disconnected);
  received_.commit(count);
  silentTicks_ = 0;
  handleReceived();
}

// A stopped loop runs no further task, and this one delivers no further message: its callbacks may
// be slow, and the loop may be stopping for the process's end.
void AsioEngineSocket::handleReceived() {
  while (!loop_.isStopping()) {
    const auto message = wire::TakeEngineMessage(received_);
    if (!message) break;
    if (std::holds_alternative<wire::Hello>(*message) != (phase_ == Phase::Greeting))
      throw wire::ProtocolError("the greeting comes first, and once");
    if (std::exchange(phase_, Phase::Talking) == Phase::Greeting) {
      handler_->onConnected();
    } else if (!std::holds_alternative<wire::Heartbeat>(*message)) {
      handler_->onMessage(*message);
    }
    if (!handler_) return;
  }
  if (loop_.isStopping()) return;

  // What has come of it is all that `received_` holds, since the message is not whole.
  if (const auto head = wire::FlexDataUpdateAt(received_.bytes(), kSmallestTakenWhole)) {
    LargeIncomingValue& value = largeValue_.emplace();
    value.update = head->update;
    value.size = head->flexDataSize;
    value.storage.reset(static_cast<uint8_t*>(vel::DLLAlloc(vel::fd::RoundEven(value.size))));
    const std::span<const uint8_t> part = received_.bytes().subspan(head->headSize);
    std::ranges::copy(part, value.storage.get());
    value.filled = static_cast<uint32_t>(part.size());
    received_.clear();
  }
  receive();
}

void LargeIncomingValue::FreeBlock::operator()(uint8_t* block) const noexcept {
  vel::DLLFree(block);
}

void AsioEngineSocket::onValueReceived(std::error_code error, size_t count) {
  if (error) return fail(Fault::Disconnected);
  silentTicks_ = 0;
  largeValue_->filled += static_cast<uint32_t>(count);
  if (largeValue_->filled < largeValue_->size) return receive();

  LargeIncomingValue value = std::move(*largeValue_);
  largeValue_.reset();
  vel::FlexData flexData;
  try {
    flexData.adopt(value.storage.release(), value.size);
  } catch (const vel::Exception&) {
    throw wire::ProtocolError("bytes that hold no value");
  }
  const VarData decoded(std::move(flexData));
  value.update.decoded = &decoded;
  if (phase_ != Phase::Talking) throw wire::ProtocolError("the greeting comes first, and once");
  handler_->onMessage(value.update);
  if (handler_) handleReceived();
}

// Silence is counted in ticks and not read off a clock: however long a callback holds this thread,
// or a debugger the process, it makes one tick.
void AsioEngineSocket::onTick() {
  if (++silentTicks_ > wire::kMissedHeartbeatLimit)
    return fail(phase_ == Phase::Dialling ? Fault::NoRoute : Fault::Disconnected);
  trimDue_ = true;
  loop_.postAfter(wire::kHeartbeatInterval, then(&AsioEngineSocket::onTick));
  handler_->onTick();
}

size_t AsioEngineSocket::trySend(std::span<const uint8_t> bytes) noexcept {
  // Windows takes any amount at once, and pins it all.
  constexpr size_t kMostAtOnce = 1 << 20;
  const std::lock_guard lock(sendMutex_);
  size_t sent = 0;
  // A broken connection is left for the receiving side to find.
  std::error_code error;
  while (socket_ && !error && sent < bytes.size()) {
    const size_t count = std::min(bytes.size() - sent, kMostAtOnce);
    sent += socket_->send(asio::buffer(bytes.data() + sent, count), 0, error);
  }
  return sent;
}

void AsioEngineSocket::awaitRoom() { loop_.post(then(&AsioEngineSocket::watchRoom)); }

void AsioEngineSocket::watchRoom() {
  socket_->async_wait(tcp::socket::wait_write, then(&AsioEngineSocket::onRoom));
}

void AsioEngineSocket::onRoom(std::error_code) { handler_->onRoom(); }

void AsioEngineSocket::fail(Fault fault) {
  EngineSocketHandler* const handler = handler_;
  close();
  if (handler) handler->onLost(fault);
}

void AsioEngineSocket::close() noexcept {
  handler_ = nullptr;
  const std::lock_guard lock(sendMutex_);
  // Closed first, because the destructor would switch the discarding off.
  std::error_code ignored;
  if (socket_) socket_->close(ignored);
  socket_.reset();
}

}  // namespace kq::net
