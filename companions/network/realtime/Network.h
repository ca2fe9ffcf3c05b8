#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "network/realtime/Link.h"
#include "network/sockets/EventLoop.h"
#include "network/sockets/Service.h"

namespace kq::net {

// The two threads of the real-time layer and its links, one for each machine. Items keep it from
// being destroyed, but not from being shut down.
class Network final : public ServiceUser {
 public:
  // Null when the socket service is not started.
  static std::shared_ptr<Network> start();
  ~Network() { shutDown(); }

  wire::ItemId newItemId() { return ++lastItemId_; }
  // Lasts as long as this does. Null once it is shut down.
  Link* linkTo(const vel::WideString& machine);

  // As IQuarnRealTime::flush.
  HResult flush(uint32_t milliseconds);
  // Gives queued writes a short time to leave, and ends the threads.
  void shutDown() noexcept override;

 private:
  // Links are only ever added, so they can be walked by index without holding the mutex.
  Link* linkAt(size_t index);
  HResult awaitWrites(Outbox::Deadline deadline);

  std::shared_ptr<EventLoop> loop_;  // Receives, and calls the receiver.
  std::shared_ptr<EventLoop> sendingLoop_;
  std::atomic<wire::ItemId> lastItemId_ = 0;
  std::once_flag shutDownOnce_;

  // Guards all below.
  std::mutex mutex_;
  std::vector<std::unique_ptr<Link>> links_;
  std::map<vel::WideString, Link*> linksByMachine_;
  bool isShutDown_ = false;
};

}  // namespace kq::net
