#pragma once

#include <memory>
#include <unordered_map>

#include "network/realtime/Channel.h"
#include "network/realtime/Outbox.h"
#include "network/sockets/EngineSocket.h"
#include "network/sockets/EventLoop.h"

namespace kq::net {

constexpr size_t kCacheLine = 64;

// All items on one machine. While there are any it keeps a connection to that machine's engine, and
// opens them anew each time it has had to connect again.
class Link final : private EngineSocketHandler {
 public:
  // Both loops must be stopped, and `close` called, before this is destroyed.
  Link(vel::WideString machine, EventLoop& loop, EventLoop& sendingLoop);

  // On any thread.
  void add(std::shared_ptr<Channel> channel);
  void setDelivery(const wire::SetDelivery& change);
  // The item stays open at the engine until its writes are settled.
  void remove(wire::ItemId item);
  Outbox& outbox() { return outbox_; }

  // Once the loops have stopped.
  void close() noexcept;

 private:
  struct Entry {
    std::shared_ptr<Channel> channel;
    bool leaving = false;
  };

  void onConnected() override;
  void onMessage(const wire::EngineMessage& message) override;
  void onRoom() override { outbox_.onRoom(); }
  void onTick() override { outbox_.onTick(); }
  void onLost(wire::Fault fault) override;

  Channel* find(wire::ItemId item);
  void dial();
  void dialLater();
  void hangUp();
  void finishWrites(const Outbox::Run& run, HResult result);
  void closeIfLeft(wire::ItemId item);

  const vel::WideString machine_;
  EventLoop& loop_;
  // On cache lines of its own: writers take its lock at every write, and the loop's thread reads
  // this object at every message.
  alignas(kCacheLine) Outbox outbox_;

  // Owned by the loop's thread.
  alignas(kCacheLine) std::unordered_map<wire::ItemId, Entry> items_;
  // The item that was found last, for a run of messages to it. Cleared when the items change.
  struct {
    wire::ItemId item = 0;
    Channel* channel = nullptr;
  } lastFound_;
  std::shared_ptr<EngineSocket> connection_;  // Null between attempts.
  bool connected_ = false;
  bool dialPlanned_ = false;
  std::chrono::milliseconds backOff_;
  std::chrono::steady_clock::time_point connectedSince_;
};

}  // namespace kq::net
