#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "kq/vel/osdep/BriefLocks.h"
#include "network/sockets/EngineSocket.h"
#include "network/sockets/EventLoop.h"
#include "network/wire/ByteQueue.h"

namespace kq::net {

// Gets queued messages into a connection. One that comes alone is sent by the thread that queued
// it, which saves waking another. Those that come fast are a burst: they are left to the sending
// loop, woken once, which gathers them into large sends. That is not the loop that runs callbacks,
// so a slow one holds up no write.
//
// It is guarded by its owner's mutex. The calls that may send or wake the loop take the owner's
// lock and may return without it: no thread ever sends, posts or wakes another while holding it.
class Transmitter {
 public:
  using Lock = std::unique_lock<vel::osdep::BriefMutex>;

  // A burst is gathered until it has this many bytes, or its first has waited this long. Both are
  // well above what a send costs, and well below any round trip.
  static constexpr size_t kGatheredSize = 16 << 10;
  static constexpr std::chrono::microseconds kGatheringTime{40};

  // `sendingLoop` must be stopped before this is destroyed.
  Transmitter(vel::osdep::BriefMutex& mutex, EventLoop& sendingLoop)
      : mutex_(mutex), sendingLoop_(sendingLoop) {}

  void attach(std::shared_ptr<EngineSocket> connection) { connection_ = std::move(connection); }
  // Lets go of the connection. `unsent` is called with each message that did not wholly leave.
  void detach(Lock& lock, const std::function<void(std::span<const uint8_t>)>& unsent);

  // Where messages are appended, while a connection is attached.
  wire::ByteQueue& queue() { return queued_; }
  size_t backlog() const { return queued_.size() + batch_.size() - batchSent_; }

  // Neither waits for the network. Both may release the lock.
  void sendNow(Lock& lock) noexcept;
  using Clock = std::chrono::steady_clock;

  // After appending: sends at once, or leaves it to the loop. `now` is only needed while the loop
  // has no wake before it, so a caller that sees it awake leaves it out; one that doesn't reads it
  // before it locks, and else it is read here.
  void sendSoon(Lock& lock, std::optional<Clock::time_point> now = std::nullopt) noexcept;
  // Whether the sending loop has a wake before it, as in a burst. Read without the lock, so only a
  // hint of what `sendSoon` will find.
  bool isLoopAwake() const noexcept { return loopAwakeHint_.load(std::memory_order_relaxed); }

  void onRoom(Lock& lock) noexcept;
  // While a connection is attached, has a heartbeat go when nothing else has for a while, so that
  // the engine can tell a client that only listens from one that is gone. Its own thread sends it,
  // so a slow callback doesn't hold it up. May release the lock.
  void keepAlive(Lock& lock) noexcept;
  // Gives back storage that isn't in use.
  void trim();

 private:
  // Wakes the loop, at once or once a burst has gathered, unless it is awake already. Releases the
  // lock if it must post.
  void wakeSendingLoop(Lock& lock, bool atOnce) noexcept;
  void setLoopAwake(bool awake) noexcept {
    loopAwake_ = awake;
    loopAwakeHint_.store(awake, std::memory_order_relaxed);
  }
  void onWoken(uint64_t wake) noexcept;
  void onHeartbeatDue() noexcept;
  void awaitRoom(Lock& lock) noexcept;

  vel::osdep::BriefMutex& mutex_;
  EventLoop& sendingLoop_;

  std::shared_ptr<EngineSocket> connection_;
  wire::ByteQueue queued_;
  wire::ByteQueue batch_;  // While `sending_`, it belongs to that thread.
  size_t batchSent_ = 0;
  bool sending_ = false;
  bool blocked_ = false;  // The system took less than it was offered.
  bool roomAwaited_ = false;
  bool retryPlanned_ = false;
  // The loop has a wake before it, at once or after gathering. A wake that is no longer the latest
  // does nothing.
  bool loopAwake_ = false;
  std::atomic<bool> loopAwakeHint_ = false;  // Follows loopAwake_, for `isLoopAwake`.
  bool wakeIsImmediate_ = false;
  uint64_t latestWake_ = 0;
  Clock::time_point lastSend_;
  bool heartbeatPlanned_ = false;
  bool hasSentSinceHeartbeat_ = false;
  std::condition_variable_any sendEnded_;
};

}  // namespace kq::net
