#include "network/realtime/Transmitter.h"

#include "network/wire/Codec.h"

namespace kq::net {
namespace {

// A message that follows a send more closely than this is part of a burst. It is about what a send
// costs, and well below any round trip.
constexpr std::chrono::microseconds kBurstGap{5};

constexpr std::chrono::milliseconds kRetryInterval{10};

}  // namespace

void Transmitter::detach(Lock& lock, const std::function<void(std::span<const uint8_t>)>& unsent) {
  connection_.reset();
  sendEnded_.wait(lock, [&] { return !sending_; });
  blocked_ = roomAwaited_ = false;

  wire::ByteQueue queues[2];
  queues[0].swap(batch_);
  queues[1].swap(queued_);
  size_t sent = std::exchange(batchSent_, 0);
  for (wire::ByteQueue& queue : queues) {
    while (const std::optional<size_t> size = wire::MessageSize(queue.bytes())) {
      if (sent < *size) unsent(queue.bytes().first(*size));
      sent -= std::min(sent, *size);
      queue.consume(*size);
    }
  }
}

void Transmitter::sendNow(Lock& lock) noexcept {
  if (!connection_ || sending_ || blocked_ || backlog() == 0) return;
  if (batch_.empty()) batch_.swap(queued_);

  const std::shared_ptr<Connection> connection = connection_;
  const std::span<const uint8_t> bytes = batch_.bytes().subspan(batchSent_);
  sending_ = true;
  lock.unlock();
  const size_t sent = connection->trySend(bytes);
  lock.lock();
  sending_ = false;
  lastSend_ = Clock::now();
  batchSent_ += sent;

  if (!connection_) return sendEnded_.notify_all();
  if (sent < bytes.size()) return awaitRoom();
  batch_.clear();
  batchSent_ = 0;
  if (!queued_.empty()) wakeSendingLoop();
}

// The word that there is room comes through the thread that runs callbacks. In case a slow one
// holds it, the sending loop also tries again by itself.
void Transmitter::awaitRoom() noexcept {
  try {
    if (!roomAwaited_) connection_->awaitRoom();
    roomAwaited_ = blocked_ = true;
    if (retryPlanned_) return;
    sendingLoop_.postAfter(kRetryInterval, [this] {
      Lock lock(mutex_);
      retryPlanned_ = blocked_ = false;
      sendNow(lock);
    });
    retryPlanned_ = true;
  } catch (const std::bad_alloc&) {
    // The link's next tick tries again.
  }
}

void Transmitter::sendSoon(Lock& lock) noexcept {
  if (sending_ || blocked_ || loopAwake_) return;
  if (Clock::now() - lastSend_ < kBurstGap) return wakeSendingLoop();
  sendNow(lock);
}

void Transmitter::onRoom() noexcept {
  blocked_ = roomAwaited_ = false;
  wakeSendingLoop();
}

void Transmitter::trim() {
  queued_.trim();
  batch_.trim();
}

void Transmitter::wakeSendingLoop() noexcept {
  if (loopAwake_) return;
  try {
    sendingLoop_.post([this] {
      Lock lock(mutex_);
      loopAwake_ = false;
      sendNow(lock);
    });
    loopAwake_ = true;
  } catch (const std::bad_alloc&) {
    // The link's next tick tries again.
  }
}

}  // namespace kq::net
