#include "network/realtime/Transmitter.h"

#include "network/wire/Codec.h"
#include "network/wire/Settings.h"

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

  const std::shared_ptr<EngineSocket> connection = connection_;
  const std::span<const uint8_t> bytes = batch_.bytes().subspan(batchSent_);
  sending_ = true;
  lock.unlock();
  const size_t sent = connection->trySend(bytes);
  lock.lock();
  sending_ = false;
  lastSend_ = Clock::now();
  batchSent_ += sent;
  hasSentSinceHeartbeat_ |= sent != 0;

  if (!connection_) {
    lock.unlock();
    return sendEnded_.notify_all();
  }
  if (sent < bytes.size()) return awaitRoom(lock);
  batch_.clear();
  batchSent_ = 0;
  // What came meanwhile is the rest of a burst.
  if (!queued_.empty()) wakeSendingLoop(lock, false);
}

void Transmitter::sendSoon(Lock& lock, std::optional<Clock::time_point> now) noexcept {
  if (!connection_ || sending_ || blocked_) return;
  if (loopAwake_) {
    if (!wakeIsImmediate_ && queued_.size() >= kGatheredSize) wakeSendingLoop(lock, true);
    return;
  }
  if ((now ? *now : Clock::now()) - lastSend_ < kBurstGap) return wakeSendingLoop(lock, false);
  sendNow(lock);
}

void Transmitter::onRoom(Lock& lock) noexcept {
  blocked_ = roomAwaited_ = false;
  wakeSendingLoop(lock, true);
}

void Transmitter::keepAlive(Lock& lock) noexcept {
  if (heartbeatPlanned_ || !connection_) return;
  heartbeatPlanned_ = true;
  lock.unlock();
  try {
    sendingLoop_.postAfter(wire::kHeartbeatInterval, [this] { onHeartbeatDue(); });
  } catch (const std::bad_alloc&) {
    // The next connection tries again; meanwhile the engine may take this one for gone.
    lock.lock();
    heartbeatPlanned_ = false;
    lock.unlock();
  }
}

void Transmitter::onHeartbeatDue() noexcept {
  Lock lock(mutex_);
  heartbeatPlanned_ = false;
  if (!connection_) return;
  if (!std::exchange(hasSentSinceHeartbeat_, false) && backlog() == 0) {
    try {
      wire::Append(queued_, wire::Heartbeat());
    } catch (const std::bad_alloc&) {
      // The next one may find memory.
    }
    sendNow(lock);
    if (!lock.owns_lock()) lock.lock();
  }
  keepAlive(lock);
}

void Transmitter::trim() {
  queued_.trim();
  batch_.trim();
}

void Transmitter::wakeSendingLoop(Lock& lock, bool atOnce) noexcept {
  if (loopAwake_ && (wakeIsImmediate_ || !atOnce)) return;
  const uint64_t wake = ++latestWake_;
  setLoopAwake(true);
  wakeIsImmediate_ = atOnce;
  lock.unlock();
  try {
    auto task = [this, wake] { onWoken(wake); };
    if (atOnce) {
      sendingLoop_.post(task);
    } else {
      sendingLoop_.postAfter(kGatheringTime, task);
    }
  } catch (const std::bad_alloc&) {
    // The link's next tick sends.
    lock.lock();
    if (latestWake_ == wake) setLoopAwake(false);
    lock.unlock();
  }
}

void Transmitter::onWoken(uint64_t wake) noexcept {
  Lock lock(mutex_);
  if (wake != latestWake_) return;
  setLoopAwake(false);
  sendNow(lock);
}

// The word that there is room comes through the thread that runs callbacks. In case a slow one
// holds it, the sending loop also tries again by itself.
void Transmitter::awaitRoom(Lock& lock) noexcept {
  blocked_ = true;
  const bool asksForRoom = !std::exchange(roomAwaited_, true);
  const bool plansRetry = !std::exchange(retryPlanned_, true);
  const std::shared_ptr<EngineSocket> connection = connection_;
  lock.unlock();
  bool asked = true;
  bool planned = true;
  try {
    if (asksForRoom) connection->awaitRoom();
  } catch (const std::bad_alloc&) {
    asked = false;
  }
  try {
    if (plansRetry) {
      sendingLoop_.postAfter(kRetryInterval, [this] {
        Lock retry(mutex_);
        retryPlanned_ = blocked_ = false;
        sendNow(retry);
      });
    }
  } catch (const std::bad_alloc&) {
    planned = false;
  }
  if (asked && planned) return;
  // The link's next tick tries again.
  lock.lock();
  if (!asked) roomAwaited_ = false;
  if (!planned) retryPlanned_ = blocked_ = false;
  lock.unlock();
}

}  // namespace kq::net
