/*
 * Carries out one client's messages in the order they came, and gathers the answers in its output.
 * handleAll takes messages from the input until none is complete or a large write needs a checking
 * thread; onChecked then finishes that write and resumes. Write outcomes are held for a while so
 * that many can share one answer. Listings and rights may become known later, and callbacks
 * through weak pointers or the loop bring them in. A failure is only marked at first, and flush
 * does the clearing up.
 */
#include "engine/server/Peer.h"

#include "engine/catalog/Path.h"
#include "network/wire/ValueFrame.h"

namespace kq::engine {
namespace {

using wire::Fault;

// Room for some 200,000 items.
constexpr size_t kMaxItemsCost = 128 << 20;

// A written value beyond this is checked on a checking thread, since that takes long.
constexpr size_t kLargestCheckedHere = 1 << 20;

}  // namespace

Peer::Peer(Loop& loop, Variables& variables, Checker& checker, uint32_t address)
    : loop_(loop),
      variables_(variables),
      checks_(checker),
      clearance_(std::make_shared<Clearance>(address, loop.mailbox(),
                                             [this] { attempt([&] { onRightsChanged(); }); })) {}

bool Peer::handleAll(Input& input) {
  if (awaitsCheck_) return false;
  if (!hasGreeted_) {
    const std::optional<size_t> size = input.nextSize();
    // The announced size is compared before the whole message is there, so a peer that hasn't
    // greeted can't make the input gather a large one.
    if (size && size != wire::EncodedSize(wire::Hello())) throw wire::ProtocolError("no greeting");
  }
  const vel::AbsTime now = vel::AbsTime::now();
  bool hasWritten = false;
  while (!awaitsCheck_) {
    const std::optional<wire::ClientMessage> message = input.take();
    if (!message) break;
    // True in both wrong cases: a greeting after the first, and any other message before it.
    if (std::holds_alternative<wire::Hello>(*message) == hasGreeted_)
      throw wire::ProtocolError("the greeting comes first, and once");
    std::visit(
        [&]<class Message>(const Message& fields) {
          if constexpr (std::same_as<Message, wire::Write>) {
            const std::optional<Fault> outcome = write(fields, input, now);
            // No outcome yet means that the value went to the checker. awaitsCheck_ now ends the
            // loop, so later messages stay in the input and outcomes keep the order of their
            // writes.
            if (!outcome) return;
            output_.addWriteOutcome(*outcome);
            hasWritten = true;
          } else {
            handle(fields);
          }
        },
        *message);
  }
  // Only now, so that the subscribers get their values before the writer gets its answer.
  if (std::exchange(isAskedForAnswers_, false)) {
    output().answerNow();
  } else if (hasWritten) {
    answerLater();
  }
  return !awaitsCheck_;
}

void Peer::answerLater() {
  // One wait serves all outcomes held in the meantime, so a new one starts only if none is
  // running.
  if (output_.holdsAnswers() && !std::exchange(awaitsAnswerTime_, true)) awaitAnswerTime();
}

// The outcomes held now may be younger than kAnswerDelay, which does no harm.
void Peer::onAnswerTime() {
  awaitsAnswerTime_ = false;
  if (output_.holdsAnswers()) output().answerNow();
}

void Peer::fail() noexcept {
  hasFailed_ = true;
  // The items are left alone here, because one of them may be in the middle of a call. The flush
  // comes once the current event has been handled.
  loop_.flushSoon(shared_from_this());
}

void Peer::flush() noexcept {
  hasNews_ = false;
  attempt([&] { send(output_); });
  if (!hasFailed_) return;
  // It points into items_, so it is cleared along with them.
  lastFound_ = {0, nullptr};
  items_.clear();
  listing_.reset();
  hangUp();
}

void Peer::handle(const wire::Hello&) {
  hasGreeted_ = true;
  output().addAtOnce(wire::Hello());
}

void Peer::handle(const wire::Open& open) {
  itemsCost_ += OpenItem::costOf(open);
  // The cost is added and compared before the item is built. With URLs of 50 characters, at 600
  // each, 223,696 items fit.
  if (itemsCost_ > kMaxItemsCost) throw OverLimit("too many items");
  if (!items_.try_emplace(open.item, *this, variables_, open).second)
    throw wire::ProtocolError("an item that is open already");
  variables_.lookUp();
}

void Peer::handle(const wire::SetDelivery& change) {
  if (OpenItem* const item = find(change.item)) item->setDelivery(change);
}

void Peer::handle(const wire::Close& close) {
  const OpenItem* const item = find(close.item);
  if (!item) return;
  // The cost is read before the erase, which destroys the item.
  itemsCost_ -= item->cost();
  lastFound_ = {0, nullptr};
  items_.erase(close.item);
  output_.forget(close.item);
}

void Peer::handle(const wire::Browse& browse) {
  // A listing is first gathered in listing_ and then sent from the output, and a second one is
  // refused during both.
  if (listing_ || output_.hasListing()) throw wire::ProtocolError("two listings at once");
  std::optional<vel::QuarnURL> path = ParsePath(browse.path);
  if (!path) return output().addListing({}, Fault::InvalidURL);

  listing_ = std::make_shared<CatalogListing>();
  listing_->path = std::move(*path);
  // Rights may change before the catalog has been read, and onRightsChanged would then send an
  // unfinished listing but for this flag.
  listingWasRead_ = false;
  // The weak pointer lets the peer go while the catalog is being read; the result is then dropped.
  variables_.list(listing_, [weakThis = weak_from_this()] {
    const std::shared_ptr<Peer> peer = weakThis.lock();
    if (!peer) return;
    peer->listingWasRead_ = true;
    peer->attempt([&] { peer->sendListingIfReady(); });
  });
}

std::optional<Fault> Peer::write(const wire::Write& write, Input& input, vel::AbsTime now) {
  const OpenItem* const item = find(write.item);
  if (!item) return Fault::NoSuchVariable;
  // Access is judged before the value is looked at, so a refused write costs neither a check nor a
  // copy.
  if (const Fault fault = item->writeFault(); fault != Fault::None) return fault;
  if (write.value.size() > kLargestCheckedHere) {
    // The value must be kept now, since its bytes lie in the input's storage, which later messages
    // reuse.
    checkElsewhere(write.item, input.keep(write.value));
    return std::nullopt;
  }
  if (!wire::HoldsValue(write.value)) return Fault::InvalidValue;
  item->variable().write(input.keep(write.value), now);
  return Fault::None;
}

// The value's last copy must go on this thread, so the checker hands it back.
void Peer::checkElsewhere(wire::ItemId item, Value value) {
  awaitsCheck_ = true;
  checks_.run([peer = weak_from_this(), mailbox = loop_.mailbox(), item,
               value = std::move(value)]() mutable {
    const bool holdsValue = wire::HoldsValue(value.bytes());
    // The value is moved into the task, not copied, so no copy is left on the checking thread. The
    // task owns it even if the peer has gone.
    mailbox->post([peer, item, value = std::move(value), holdsValue] {
      if (const std::shared_ptr<Peer> owner = peer.lock())
        owner->attempt([&] { owner->onChecked(item, value, holdsValue); });
    });
  });
}

// Nothing else of the peer's has been handled meanwhile, so its item is still open; its rights may
// have changed.
void Peer::onChecked(wire::ItemId item, const Value& value, bool holdsValue) {
  // Must come before resume, since handleAll returns at once while this is set.
  awaitsCheck_ = false;
  const OpenItem* const written = find(item);
  Fault outcome = written ? written->writeFault() : Fault::NoSuchVariable;
  // Faults of access go before an invalid value, as they do in write.
  if (outcome == Fault::None && !holdsValue) outcome = Fault::InvalidValue;
  if (outcome == Fault::None) written->variable().write(value, vel::AbsTime::now());
  output_.addWriteOutcome(outcome);
  answerLater();
  resume();
}

OpenItem* Peer::find(wire::ItemId item) {
  // Writes in a row to one item skip the search. A null pointer means that nothing is remembered,
  // so an item with id 0 isn't found by mistake.
  if (lastFound_.second && lastFound_.first == item) return lastFound_.second;
  const auto entry = items_.find(item);
  if (entry == items_.end()) return nullptr;
  lastFound_ = {item, &entry->second};
  return &entry->second;
}

void Peer::onRightsChanged() {
  for (auto& [id, item] : items_) item.review();
  sendListingIfReady();
}

// What the peer may not read is left out.
void Peer::sendListingIfReady() {
  if (!listing_ || !listingWasRead_) return;
  const std::optional<Rights> rights = rightsUnder(listing_->finding.protection);
  // Unknown rights end this attempt; onRightsChanged calls again when they are known.
  if (!rights) return;
  const Fault fault = rights->read ? listing_->finding.fault : Fault::AccessDenied;

  std::list<Output::ListingEntry> entries;
  bool isReady = true;
  if (fault == Fault::None) {
    for (const CatalogListing::Entry& entry : listing_->entries) {
      // The loop goes on past an entry with unknown rights, so that all the others are asked for
      // too. If five entries have protections of their own that need the name server, the first
      // starts a thread, and the other four go together in the next.
      const std::optional<Rights> entryRights = rightsUnder(entry.finding.protection);
      isReady &= entryRights.has_value();
      // isReady stays false after the first unknown, so the optional is read only when it holds
      // rights.
      if (isReady && entryRights->read)
        entries.push_back({entry.kind, entry.name, variables_.currentValueOf(entry)});
    }
  }
  // The entries gathered so far are dropped, and the next call builds them anew, with the values
  // current by then.
  if (!isReady) return;
  output().addListing(std::move(entries), fault);
  listing_.reset();
}

}  // namespace kq::engine
