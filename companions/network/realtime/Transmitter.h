#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "network/sockets/EventLoop.h"
#include "network/wire/ByteQueue.h"

namespace kq::net {

// Gets queued messages into a connection. One that comes alone is sent by the thread that queued
// it, which saves waking another. Those that come fast are left to the sending loop, and pile up
// into batches while it is busy. That is not the loop that runs callbacks, so a slow one holds up
// no write.
//
// It is guarded by its owner's mutex, which it releases while it sends.
class Transmitter {
 public:
  using Lock = std::unique_lock<std::mutex>;

  // `sendingLoop` must be stopped before this is destroyed.
  Transmitter(std::mutex& mutex, EventLoop& sendingLoop)
      : mutex_(mutex), sendingLoop_(sendingLoop) {}

  void attach(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }
  // Lets go of the connection. `unsent` is called with each message that did not wholly leave.
  void detach(Lock& lock, const std::function<void(std::span<const uint8_t>)>& unsent);

  // Where messages are appended, while a connection is attached.
  wire::ByteQueue& queue() { return queued_; }
  size_t backlog() const { return queued_.size() + batch_.size() - batchSent_; }

  // Neither waits for the network.
  void sendNow(Lock& lock) noexcept;
  void sendSoon(Lock& lock) noexcept;

  void onRoom() noexcept;
  // Gives back storage that isn't in use.
  void trim();

 private:
  using Clock = std::chrono::steady_clock;

  void wakeSendingLoop() noexcept;
  void awaitRoom() noexcept;

  std::mutex& mutex_;
  EventLoop& sendingLoop_;

  std::shared_ptr<Connection> connection_;
  wire::ByteQueue queued_;
  wire::ByteQueue batch_;  // While `sending_`, it belongs to that thread.
  size_t batchSent_ = 0;
  bool sending_ = false;
  bool blocked_ = false;  // The system took less than it was offered.
  bool roomAwaited_ = false;
  bool retryPlanned_ = false;
  bool loopAwake_ = false;
  Clock::time_point lastSend_;
  std::condition_variable sendEnded_;
};

}  // namespace kq::net
