/*
 * Keeps the items of one machine open at its engine across lost connections, and passes the
 * engine's messages to their channels and to the outbox. Calls from other threads are posted to
 * `loop_`, so `items_` and the connection state need no lock. `dial` connects while there are
 * items, `onConnected` opens them all, and `onLost` plans the next attempt and reports the
 * failure. Writes end in `finishWrites`, which may also remove an item that was released.
 */
#include "network/realtime/Link.h"

#include <algorithm>

namespace kq::net {
namespace {

using namespace std::chrono_literals;
using wire::Fault;
using wire::ItemId;

constexpr std::chrono::milliseconds kFirstBackOff = 20ms;
constexpr std::chrono::milliseconds kLongestBackOff = 1s;
// Only a link that has lasted this long starts the back-off afresh: an engine that answers well
// and then fails each link can't keep a client dialling at the shortest wait.
constexpr std::chrono::milliseconds kSteadyLink = 5s;
static_assert(kSteadyLink >= kLongestBackOff);

// How long the buffer of a released item waits for its variable to come back. Values that a program
// let go of long ago should not turn up in a plant.
constexpr std::chrono::milliseconds kReleasedBufferLife = 10s;

}  // namespace

Link::Link(vel::WideString machine, EventLoop& loop, EventLoop& sendingLoop)
    : machine_(std::move(machine)), loop_(loop), outbox_(sendingLoop), backOff_(kFirstBackOff) {}

void Link::add(std::shared_ptr<Channel> channel) {
  loop_.post([this, channel = std::move(channel)] {
    items_[channel->id()].channel = channel;
    lastFound_ = {};
    if (connected_) return outbox_.send(channel->openMessage());
    dial();
  });
}

void Link::setDelivery(const wire::SetDelivery& change) {
  loop_.post([this, change] {
    Channel* const channel = find(change.item);
    if (!channel) return;
    if (connected_) outbox_.send(change);
    if (change.deliver) channel->onDeliveryOn();
  });
}

void Link::remove(ItemId item) {
  loop_.post([this, item] {
    if (!find(item)) return;
    items_[item].leaving = true;
    closeIfLeft(item);
    if (!find(item)) return;
    loop_.postAfter(kReleasedBufferLife,
                    [this, item] { finishWrites(outbox_.abandon(item), hresult::kDisconnected); });
  });
}

void Link::close() noexcept {
  outbox_.abort();
  if (connection_) connection_->close();
  connection_.reset();
  lastFound_ = {};
  items_.clear();
}

void Link::onConnected() {
  connected_ = true;
  connectedSince_ = std::chrono::steady_clock::now();
  outbox_.attach(connection_);
  for (const auto& [item, entry] : items_) outbox_.send(entry.channel->openMessage());
}

void Link::onMessage(const wire::EngineMessage& message) {
  if (const auto* update = std::get_if<wire::Update>(&message)) {
    if (Channel* const channel = find(update->item)) channel->onUpdate(*update);
  } else if (const auto* done = std::get_if<wire::WritesDone>(&message)) {
    // The answer is only a count, in the order of sending, and may span items. With runs of 3 for
    // one item and 4 for the next, a count of 5 ends the first 3 and 2 of the others.
    for (uint64_t left = done->count; left > 0;) {
      const Outbox::Run run = outbox_.takeAnswered(left);
      left -= run.count;
      finishWrites(run, ResultOf(done->fault));
    }
  } else if (const auto* status = std::get_if<wire::Status>(&message)) {
    // The outbox learns it first, so that a write which the receiver makes when told of the
    // connection is queued behind those that waited.
    outbox_.setFault(status->item, status->fault);
    if (Channel* const channel = find(status->item)) channel->onStatus(status->fault);
  } else {
    throw wire::ProtocolError("a listing that nobody asked for");
  }
}

void Link::onLost(Fault fault) {
  // This comes before `dialLater`, because it may reset the wait that is used there.
  hangUp();
  dialLater();
  for (const Outbox::Run& run : outbox_.detach(fault)) finishWrites(run, ResultOf(fault));
  for (const auto& [item, entry] : items_) entry.channel->onStatus(fault);
}

Channel* Link::find(ItemId item) {
  if (lastFound_.channel && lastFound_.item == item) return lastFound_.channel;
  const auto entry = items_.find(item);
  if (entry == items_.end()) return nullptr;
  lastFound_ = {item, entry->second.channel.get()};
  return lastFound_.channel;
}

void Link::dial() {
  if (connection_ || items_.empty()) return;
  try {
    connection_ = loop_.connect(machine_, *this);
  } catch (...) {
    onLost(Fault::Disconnected);
  }
}

void Link::dialLater() {
  if (dialPlanned_) return;
  loop_.postAfter(backOff_, [this] {
    // Cleared first, because a `dial` that fails plans the next one through `onLost`.
    dialPlanned_ = false;
    dial();
  });
  dialPlanned_ = true;
  // The waits go 20, 40, 80, 160, 320, 640 and then 1000 ms.
  backOff_ = std::min(backOff_ * 2, kLongestBackOff);
}

void Link::hangUp() {
  if (connected_ && std::chrono::steady_clock::now() - connectedSince_ >= kSteadyLink)
    backOff_ = kFirstBackOff;
  if (connection_) connection_->close();
  connection_.reset();
  connected_ = false;
}

void Link::finishWrites(const Outbox::Run& run, HResult result) {
  // The receiver hears of the writes before they count as settled, so a flush that succeeds leaves
  // no completions of its writes still to come. The item can leave only afterwards, since its
  // channel is needed here.
  if (Channel* const channel = find(run.item)) channel->onWritesDone(run.count, result);
  outbox_.settle(run, result);
  closeIfLeft(run.item);
}

void Link::closeIfLeft(ItemId item) {
  const auto entry = items_.find(item);
  // `removeIfSettled` also erases the writer, so it is asked last, once the item is known to be
  // leaving.
  if (entry == items_.end() || !entry->second.leaving || !outbox_.removeIfSettled(item)) return;
  lastFound_ = {};
  items_.erase(entry);
  if (items_.empty()) {
    hangUp();
    outbox_.detach(Fault::Disconnected);
  } else if (connected_) {
    outbox_.send(wire::Close{item});
  }
}

}  // namespace kq::net
