/*
 * Queues what one peer is to get and lays it out as bytes. A message goes straight into the batch
 * if there is room and nothing waits before it, or else into the backlog, from which refillBatch
 * draws when next is called. A large value isn't copied: its message's head ends the batch, and
 * the value itself follows as the tail. The sender calls next, sends some of the bytes and reports
 * their number to consume.
 */
#include "engine/server/Output.h"

#include <algorithm>

namespace kq::engine {
namespace {

constexpr size_t kBatchSize = 256 << 10;
constexpr size_t kLargestCopiedValue = 32 << 10;
// A client that is stuck in a callback goes on writing, but its outcomes hardly ever alternate.
constexpr size_t kMaxOutcomeRuns = 64 << 10;

// The rest of the limit covers the batch, the outcomes and the connection's receive buffer.
constexpr size_t kBacklogLimit = Output::kLimit - (2 << 20);

}  // namespace

void Output::addUpdate(wire::ItemId item, wire::Epoch epoch, const Sample& sample) {
  addUpdate(item, epoch, sample, sample.encoded());
}

void Output::addUpdate(wire::ItemId item, wire::Epoch epoch, const Sample& sample,
                       const wire::SharedUpdate& update) {
  answerWithOthers();
  // With a backlog the message must queue even if the batch has room, or it would overtake older
  // ones.
  if (backlog_.empty() && batchHasRoom()) return batchUpdate(item, epoch, sample.value, update);
  hold({item, epoch, std::nullopt, sample});
}

void Output::addStatus(wire::ItemId item, wire::Fault fault) {
  answerWithOthers();
  if (backlog_.empty() && batchHasRoom()) return wire::Append(batch_, wire::Status{item, fault});
  hold({item, 0, fault, {}});
}

void Output::addWriteOutcome(wire::Fault fault) {
  // Equal outcomes in a row share one entry: three of None and then one AccessDenied make two
  // runs, of 3 and 1. A run whose count is at its maximum is left alone, so that the count can't
  // wrap.
  if (writeOutcomes_.empty() || writeOutcomes_.back().fault != fault ||
      writeOutcomes_.back().count == UINT32_MAX) {
    if (writeOutcomes_.size() == kMaxOutcomeRuns) throw OverLimit("too many unread answers");
    writeOutcomes_.push_back({0, fault});
  }
  ++writeOutcomes_.back().count;
}

void Output::addListing(std::list<ListingEntry> entries, wire::Fault fault) {
  answerWithOthers();
  listing_ = std::move(entries);
  listingEnd_ = fault;
}

// They go with the next send, after what is in the batch already, so that the outcomes of a burst
// of writes still share one answer.
void Output::answerWithOthers() { answersAreDue_ = answersAreDue_ || !writeOutcomes_.empty(); }

void Output::forget(wire::ItemId item) {
  backlog_.forget(item);
  // A tail under way is still sent, but from now on it counts against the limit.
  if (tailItem_ == item) tailItem_.reset();
}

std::array<std::span<const uint8_t>, 2> Output::next() {
  refillBatch();
  return {batch_.bytes(), tail_.bytes().subspan(tailSent_)};
}

void Output::consume(size_t count) {
  const size_t ofBatch = std::min(count, batch_.size());
  batch_.consume(ofBatch);
  // With 100 bytes in the batch and 150 sent, the batch is emptied and 50 bytes of the tail are
  // done.
  tailSent_ += count - ofBatch;
  if (tailSent_ < tail_.size()) return;
  tail_ = {};
  tailSent_ = 0;
  tailItem_.reset();
}

// Nothing may join the batch while a tail exists, since the batch is sent first and the new bytes
// would cut into the tail's message. The size is compared before a message is added, so the last
// one may take the batch beyond kBatchSize.
bool Output::batchHasRoom() const { return batch_.size() < kBatchSize && tail_.size() == 0; }

// Outcomes go first, so that a peer's writes don't wait for its subscriptions to catch up.
void Output::refillBatch() {
  while (batchHasRoom()) {
    if (!writeOutcomes_.empty() && answersAreDue_) {
      wire::Append(batch_, writeOutcomes_.front());
      writeOutcomes_.pop_front();
      // Stays set until the last run has gone, so that a batch that fills up midway doesn't leave
      // the rest held.
      answersAreDue_ = !writeOutcomes_.empty();
    } else if (!backlog_.empty()) {
      const Backlog::Notice notice = backlog_.pop();
      if (notice.status) {
        wire::Append(batch_, wire::Status{notice.item, *notice.status});
      } else {
        batchUpdate(notice.item, notice.epoch, notice.sample.value, notice.sample.encoded());
      }
    } else if (!listing_.empty()) {
      const ListingEntry& entry = listing_.front();
      batch(wire::BrowseEntry{entry.kind, entry.name, {}}, entry.value);
      listing_.pop_front();
    } else {
      // The end of a listing is written only after its last entry. Held outcomes that aren't due
      // don't keep the loop going.
      if (listingEnd_) wire::Append(batch_, wire::BrowseEnd{*listingEnd_});
      return listingEnd_.reset();
    }
  }
}

template <class Message>
void Output::batch(Message message, const Value& value) {
  if (value.size() <= kLargestCopiedValue) {
    message.value = value.bytes();
    return wire::Append(batch_, message);
  }
  const size_t size = wire::EncodedSize(message);
  // The head is encoded without the value's bytes but with their true count, because they follow
  // from tail_. tailItem_ stays empty here, so a listed value counts against the limit at once.
  wire::Encode(message, batch_.prepare(size).first(size), static_cast<uint32_t>(value.size()));
  batch_.commit(size);
  tail_ = value;
}

void Output::batchUpdate(wire::ItemId item, wire::Epoch epoch, const Value& value,
                         const wire::SharedUpdate& update) {
  if (value.size() <= kLargestCopiedValue) return update.appendTo(batch_, item, epoch);
  update.appendHeadTo(batch_, item, epoch);
  tail_ = value;
  tailItem_ = item;
}

void Output::hold(Backlog::Notice notice) {
  backlog_.push(std::move(notice));
  const bool tailIsNewest = tailItem_ && !backlog_.hasUpdateOf(*tailItem_);
  const size_t tailCost = tailIsNewest ? 0 : tail_.size();
  // An outdated tail takes its share of the 30 MiB: with one of 10 MiB, the backlog is to shed
  // down to 20 MiB. The inner minimum keeps a tail beyond 30 MiB from making the unsigned
  // difference wrap.
  backlog_.shed(kBacklogLimit - std::min(tailCost, kBacklogLimit));
  if (backlog_.surplus() > kBacklogLimit) throw OverLimit("too many unread statuses");
}

}  // namespace kq::engine
