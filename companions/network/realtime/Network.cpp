#include "network/realtime/Network.h"

#include "network/Guarded.h"
#include "network/sockets/Machines.h"

namespace kq::net {
namespace {

constexpr std::chrono::seconds kLastWritesTime{2};

}  // namespace

std::shared_ptr<Network> Network::start() {
  auto network = std::make_shared<Network>();
  ComPtr<ISession> session;
  if (!JoinQuarnSockets(network, session.put())) return nullptr;
  network->loop_ = session->newLoop();
  network->sendingLoop_ = session->newLoop();
  return network;
}

Link* Network::linkTo(const vel::WideString& machine) {
  const vel::WideString name = IsPlainlyLocal(machine) ? u"." : machine;
  const std::lock_guard lock(mutex_);
  if (isShutDown_) return nullptr;
  Link*& link = linksByMachine_[name];
  if (!link) link = links_.emplace_back(std::make_unique<Link>(name, *loop_, *sendingLoop_)).get();
  return link;
}

Link* Network::linkAt(size_t index) {
  const std::lock_guard lock(mutex_);
  return index < links_.size() ? links_[index].get() : nullptr;
}

HResult Network::flush(uint32_t milliseconds) {
  for (size_t i = 0; Link* const link = linkAt(i); ++i) link->outbox().sendNow();
  if (milliseconds == IQuarnRealTime::kNoWait) return hresult::kOk;
  // The answers would have to come through this very thread.
  if (loop_->isCurrent()) return hresult::kNotAllowedHere;
  if (milliseconds == IQuarnRealTime::kForever) return awaitWrites(std::nullopt);
  return awaitWrites(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}

// Every link is asked before any is waited on, so that the engines gather their answers at once and
// none waits for its timer meanwhile.
HResult Network::awaitWrites(Outbox::Deadline deadline) {
  std::vector<std::pair<Link*, Outbox::Awaited>> asked;
  for (size_t i = 0; Link* const link = linkAt(i); ++i)
    asked.emplace_back(link, link->outbox().askForWrites());
  HResult result = hresult::kOk;
  for (auto& [link, awaited] : asked) {
    const HResult outcome = link->outbox().awaitWrites(std::move(awaited), deadline);
    // A loss is told only once, so a time-out elsewhere must not hide it.
    if (Failed(outcome) && (Succeeded(result) || outcome != hresult::kTimedOut)) result = outcome;
  }
  return result;
}

void Network::shutDown() noexcept {
  std::call_once(shutDownOnce_, [this] {
    {
      const std::lock_guard lock(mutex_);
      isShutDown_ = true;
    }
    GuardedHResult([&] { return awaitWrites(std::chrono::steady_clock::now() + kLastWritesTime); });
    if (loop_) loop_->stop();
    if (sendingLoop_) sendingLoop_->stop();
    for (const auto& link : links_) link->close();
  });
}

}  // namespace kq::net
