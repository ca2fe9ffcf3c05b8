/*
 * Follows one variable for a peer and turns its changes into updates and statuses in the peer's
 * output. The watch calls back with writes, losses and finished checks; review then weighs the
 * peer's rights against the variable's fault. Updates flow only while the last reported status is
 * None, the peer may read and delivery is on.
 */
#include "engine/server/OpenItem.h"

#include "engine/catalog/Path.h"
#include "engine/server/Peer.h"

namespace kq::engine {

using wire::Fault;

OpenItem::OpenItem(Peer& peer, Variables& variables, const wire::Open& open)
    : id_(open.item),
      peer_(peer),
      cost_(static_cast<uint32_t>(costOf(open))),
      epoch_(open.epoch),
      writes_(open.writes),
      delivers_(open.deliver) {
  const vel::WideView pathText = BelowMachine(open.url);
  const std::optional<vel::QuarnURL> path = ParsePath(pathText);
  if (path && !path->empty()) {
    watch_.emplace(variables, *path, pathText, static_cast<Watcher&>(*this));
  } else {
    report(Fault::InvalidURL);
  }
}

size_t OpenItem::costOf(const wire::Open& open) {
  constexpr size_t kFixedCost = 400;
  constexpr size_t kCostOfCharacter = 4;  // In the variable's path, and in its key.
  // A URL of 50 characters costs 400 + 4 * 50 = 600.
  return kFixedCost + kCostOfCharacter * open.url.view().size();
}

void OpenItem::setDelivery(const wire::SetDelivery& change) {
  delivers_ = change.deliver;
  // The new epoch is set before the sample goes out, so that the sample carries it.
  epoch_ = change.epoch;
  if (isOpen()) send(variable().sample());
}

Fault OpenItem::writeFault() const {
  // The status is empty until the first report, and such an item counts as having no variable.
  if (!isOpen()) return status_.value_or(Fault::NoSuchVariable);
  if (!writes_) return Fault::AccessDenied;
  return variable().id() ? Fault::None : Fault::NoSuchVariable;
}

// While the rights are being worked out, the item stays as it is.
void OpenItem::review() {
  if (!wasLookedUp_) return;
  const std::optional<Rights> rights = peer_.rightsUnder(variable().protection());
  if (!rights) return;

  const bool allowed = writes_ ? rights->write : rights->read;
  const Fault fault = allowed ? *variable().fault() : Fault::AccessDenied;
  // mayRead_ must be set before the send below, which checks it. isOpen still tells of the old
  // status here, since the report comes last.
  const bool wasReading = std::exchange(mayRead_, rights->read) && isOpen();
  // Reading has just become possible, so the current sample goes out, ahead of the status. An item
  // opened for writing without the right to read gets its status but no sample.
  if (fault == Fault::None && !wasReading) send(variable().sample());
  report(fault);
}

void OpenItem::onWritten(const Sample& sample, const wire::SharedUpdate& update) noexcept {
  if (isOpen()) peer_.attempt([&] { send(sample, update); });
}

void OpenItem::onLost(Fault fault) noexcept {
  if (isOpen()) peer_.attempt([&] { report(fault); });
}

void OpenItem::onChecked(uint64_t round, bool succeeded) noexcept {
  if (round < watch_->firstRound()) return;
  // One success is enough for good: if a later check fails, the item is reviewed with what is
  // known instead of being reported unreadable.
  wasLookedUp_ |= succeeded;
  peer_.attempt([&] { wasLookedUp_ ? review() : report(Fault::ConfigurationUnreadable); });
}

void OpenItem::send(const Sample& sample) { send(sample, sample.encoded()); }

void OpenItem::send(const Sample& sample, const wire::SharedUpdate& update) {
  if (delivers_ && mayRead_) peer_.output().addUpdate(id_, epoch_, sample, update);
}

void OpenItem::report(Fault fault) {
  if (std::exchange(status_, fault) != fault) peer_.output().addStatus(id_, fault);
}

}  // namespace kq::engine
