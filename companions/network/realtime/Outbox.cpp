/*
 * Queues the writes to one machine's engine, matches its answers to them, and lets threads wait
 * until their writes are settled. A write to a healthy item goes to the transmitter and is counted
 * in `unanswered_`; one to a failed item waits in its buffer, if it has one, until `setFault`
 * reports the item good. `takeAnswered` or, after a loss, `detach` yields runs of finished writes,
 * which the link hands back to `settle` once the receiver knows. That wakes `awaitWrites`. The
 * mutex guards the queues and the counts, which writers and the link's thread share.
 */
#include "network/realtime/Outbox.h"

#include <algorithm>

namespace kq::net {
namespace {

using wire::Fault;
using wire::ItemId;

// Nothing else would stop a writer that has no buffer, and never waits, from outrunning the network
// until memory ends.
constexpr size_t kMaxBacklog = wire::kMaxValueSize;

}  // namespace

Outbox::Writer* Outbox::find(ItemId item) {
  const auto writer = writers_.find(item);
  return writer == writers_.end() ? nullptr : &writer->second;
}

uint64_t& Outbox::runOf(ItemId item) {
  // Neighbouring writes to one item share a run: writes to items 1, 1, 2, 1 make runs of 2, 1 and
  // 1. A new run starts at 0, so the caller must raise it or take it away again.
  if (unanswered_.empty() || unanswered_.back().item != item) unanswered_.push_back({item, 0});
  return unanswered_.back().count;
}

Outbox::Writer& Outbox::setWriter(ItemId item, uint32_t bufferSize) {
  const Lock lock(mutex_);
  // A second call for an item keeps its counts and its waiting writes, and changes only the size.
  Writer& writer = writers_.try_emplace(item, item).first->second;
  writer.bufferSize = bufferSize;
  return writer;
}

HResult Outbox::write(Writer& writer, const VarData& value, bool answerAtOnce) {
  const wire::OutgoingValue outgoing(value);
  if (outgoing.isTooLarge()) return hresult::kInvalidArgument;
  const wire::Write message{writer.item, {}};
  // In a burst the time isn't needed, and reading it costs as much as the rest of a put.
  std::optional<Transmitter::Clock::time_point> now;
  if (!transmitter_.isLoopAwake()) now = Transmitter::Clock::now();

  Lock lock(mutex_);
  if (aborted_) return hresult::kAborted;
  // A buffer of 3 refuses the fourth write that it would hold. Without a buffer, the write that
  // takes the backlog over the limit still passes, and the next one is refused.
  const bool full = writer.hasBuffer() ? writer.held() >= writer.bufferSize
                                       : transmitter_.backlog() > kMaxBacklog;
  if (full) return hresult::kBufferFull;

  if (writer.fault == Fault::None) {
    // The run is made first, so that nothing can fail once the write is queued.
    const size_t runs = unanswered_.size();
    uint64_t& run = runOf(writer.item);
    bool appended = false;
    try {
      appended = wire::Append(transmitter_.queue(), message, outgoing);
    } catch (...) {
      // Only a run made by this call is removed. An older one still counts writes that are on
      // their way.
      if (unanswered_.size() > runs) unanswered_.pop_back();
      throw;
    }
    if (!appended) {
      if (unanswered_.size() > runs) unanswered_.pop_back();
      return hresult::kInvalidArgument;
    }
    ++run;
    ++writer.accepted;
    if (answerAtOnce) askForAnswers();
    transmitter_.sendSoon(lock, now);
  } else {
    if (!writer.hasBuffer()) return ResultOf(writer.fault);
    if (!wire::Append(writer.waiting, message, outgoing)) return hresult::kInvalidArgument;
    ++writer.waitingCount;
    ++writer.accepted;
  }
  return hresult::kOk;
}

std::optional<BufferStatus> Outbox::bufferStatus(ItemId item) const {
  const Lock lock(mutex_);
  const auto writer = writers_.find(item);
  if (writer == writers_.end() || !writer->second.hasBuffer()) return std::nullopt;
  return BufferStatus{static_cast<uint32_t>(writer->second.held()), writer->second.bufferSize};
}

void Outbox::askForAnswers() noexcept {
  // A failure here must not reach `write`, which has already queued and counted the value. The
  // request only hastens the answers.
  try {
    wire::Append(transmitter_.queue(), wire::AnswerWrites());
  } catch (const std::bad_alloc&) {
  }
}

void Outbox::sendNow() {
  Lock lock(mutex_);
  transmitter_.sendNow(lock);
}

Outbox::Awaited Outbox::askForWrites() {
  Lock lock(mutex_);
  Awaited awaited{{}, lossesReported_};
  // The count is fixed now: with 7 accepted and 5 settled, the wait is for 7, whatever is written
  // later.
  for (const auto& [item, writer] : writers_)
    if (writer.settled < writer.accepted) awaited.writes.push_back({item, writer.accepted});
  if (!unanswered_.empty() && !aborted_) {
    askForAnswers();
    transmitter_.sendNow(lock);
  }
  return awaited;
}

HResult Outbox::awaitWrites(Awaited awaited, Deadline deadline) {
  Lock lock(mutex_);
  std::vector<Run>& writes = awaited.writes;
  const auto done = [&] {
    for (; !writes.empty(); writes.pop_back()) {
      const Writer* const writer = find(writes.back().item);
      if (writer && writer->settled < writes.back().count) break;
    }
    return writes.empty() || aborted_;
  };
  // A waiter has itself woken when the first item that it still awaits is settled far enough, not
  // at every answer: those come a few hundred writes apart in a stream.
  while (!done()) {
    Writer& next = *find(writes.back().item);
    // Several threads may wait on one item, and the lowest count wins. If they need 7 and 10,
    // `settle` wakes both at 7, and the second then comes back here to ask for 10.
    next.wakeAt = std::min(next.wakeAt, writes.back().count);
    if (!deadline) {
      settled_.wait(lock);
    } else if (settled_.wait_until(lock, *deadline) == std::cv_status::timeout && !done()) {
      return hresult::kTimedOut;
    }
  }
  if (!writes.empty()) return hresult::kAborted;
  lossesReported_ = losses_;
  // Compared with the count at the time of asking, so a loss from before the flush is told too. If
  // 2 were reported then and there are 3 now, this call returns the last loss and the next flush
  // starts from 3.
  return losses_ > awaited.lossesReported ? lastLoss_ : hresult::kOk;
}

void Outbox::attach(std::shared_ptr<EngineSocket> connection) {
  Lock lock(mutex_);
  transmitter_.attach(std::move(connection));
  transmitter_.keepAlive(lock);
}

std::vector<Outbox::Run> Outbox::detach(Fault fault) {
  Lock lock(mutex_);
  for (auto& [item, writer] : writers_) writer.fault = fault;
  try {
    takeBackUnsent(lock);
  } catch (const std::bad_alloc&) {
    // What could not be taken back is reported as lost.
  }
  unanswered_.clear();

  std::vector<Run> lost;
  for (auto& [item, writer] : writers_) {
    // What was sent or queued but not answered, less what was just taken back. With 8 held and 3
    // of them recovered into the buffer, 5 are lost. They become settled only when the caller
    // passes the runs to `settle`.
    const uint64_t count = writer.held() - writer.waitingCount;
    if (count == 0) continue;
    lost.push_back({item, count});
    writer.answered += count;
  }
  return lost;
}

void Outbox::takeBackUnsent(Lock& lock) {
  struct Unsent {
    wire::ByteQueue messages;
    uint64_t count = 0;
  };
  std::unordered_map<ItemId, Unsent> unsent;
  transmitter_.detach(lock, [&](std::span<const uint8_t> message) {
    const std::optional<ItemId> item = wire::ItemWrittenBy(message);
    const Writer* const writer = item ? find(*item) : nullptr;
    if (!writer || !writer->hasBuffer()) return;
    unsent[*item].messages.append(message);
    ++unsent[*item].count;
  });

  for (auto& [item, back] : unsent) {
    Writer& writer = *find(item);
    // Only an engine that answers what it never got makes them more than are outstanding.
    if (back.count > writer.held() - writer.waitingCount) continue;
    // The unsent writes are older than the waiting ones and must go ahead of them. The append may
    // run out of memory, so the buffer and its count change only after it.
    back.messages.append(writer.waiting.bytes());
    writer.waiting.swap(back.messages);
    writer.waitingCount += back.count;
  }
}

void Outbox::onRoom() {
  Lock lock(mutex_);
  transmitter_.onRoom(lock);
}

void Outbox::onTick() {
  Lock lock(mutex_);
  transmitter_.trim();
  transmitter_.sendNow(lock);
}

void Outbox::setFault(ItemId item, Fault fault) {
  Lock lock(mutex_);
  Writer* const writer = find(item);
  if (!writer) return;
  if (fault != Fault::None || writer->waitingCount == 0) {
    writer->fault = fault;
    return;
  }
  // The waiting writes enter the queue and the run together, so that the answers still match. The
  // fault is lifted under the same lock, and no newer write can overtake them.
  uint64_t& run = runOf(item);
  transmitter_.queue().append(writer->waiting.bytes());
  run += std::exchange(writer->waitingCount, 0);
  wire::ByteQueue().swap(writer->waiting);
  writer->fault = fault;
  // Only a buffer's writes wait, and those are answered at once.
  askForAnswers();
  transmitter_.sendSoon(lock);
}

Outbox::Run Outbox::takeAnswered(uint64_t count) {
  const Lock lock(mutex_);
  if (unanswered_.empty()) throw wire::ProtocolError("an answer to no write");
  Run& oldest = unanswered_.front();
  const Run answered{oldest.item, std::min(count, oldest.count)};
  oldest.count -= answered.count;
  if (oldest.count == 0) unanswered_.pop_front();
  if (Writer* const writer = find(answered.item)) writer->answered += answered.count;
  return answered;
}

Outbox::Run Outbox::abandon(ItemId item) {
  const Lock lock(mutex_);
  Writer* const writer = find(item);
  if (!writer) return {item, 0};
  writer->bufferSize = 0;
  writer->waiting.clear();
  writer->answered += writer->waitingCount;
  // Writes already sent stay in `unanswered_` and are answered as usual. The caller must settle
  // the run returned here, or `settled` never reaches `accepted` and the item can't be removed.
  return {item, std::exchange(writer->waitingCount, 0)};
}

void Outbox::settle(const Run& run, HResult result) {
  Lock lock(mutex_);
  Writer* const writer = find(run.item);
  if (!writer || run.count == 0) return;
  writer->settled += run.count;
  if (Failed(result)) {
    ++losses_;
    lastLoss_ = result;
  }
  if (writer->settled < writer->wakeAt) return;
  writer->wakeAt = Writer::kNobodyWaits;
  lock.unlock();
  settled_.notify_all();
}

bool Outbox::removeIfSettled(ItemId item) {
  const Lock lock(mutex_);
  const Writer* const writer = find(item);
  // An item that never had a writer counts as settled.
  if (writer && writer->settled < writer->accepted) return false;
  writers_.erase(item);
  return true;
}

void Outbox::abort() noexcept {
  {
    const Lock lock(mutex_);
    // Set under the lock, so that a thread in `awaitWrites` can't miss it between its test and its
    // sleep.
    aborted_ = true;
    transmitter_.attach(nullptr);
  }
  settled_.notify_all();
}

}  // namespace kq::net
