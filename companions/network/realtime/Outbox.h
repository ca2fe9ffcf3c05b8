#pragma once

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "interfaces/RealTime.h"
#include "network/realtime/Transmitter.h"
#include "network/wire/Codec.h"

namespace kq::net {

// The sending side of a link: all that goes to the engine, in order, and the account of every write
// from its acceptance to its outcome.
class Outbox {
 public:
  // Nothing for no limit.
  using Deadline = std::optional<std::chrono::steady_clock::time_point>;

  // Writes of one item that follow each other.
  struct Run {
    wire::ItemId item;
    uint64_t count;
  };

  // The account of one item's writes. It lasts until the item is removed from the link.
  class Writer;

  explicit Outbox(EventLoop& sendingLoop) : transmitter_(mutex_, sendingLoop) {}

  // On any thread.

  // Makes an item a writer, or changes the size of its buffer. Below 2 it has none.
  Writer& setWriter(wire::ItemId item, uint32_t bufferSize);
  // kBufferFull when the writer's buffer is full, or the link has more to send than it may hold.
  // Unless `answerAtOnce`, the engine may gather the write's answer with later ones.
  HResult write(Writer& writer, const VarData& value, bool answerAtOnce);
  std::optional<BufferStatus> bufferStatus(wire::ItemId item) const;
  void sendNow();
  // The writes accepted before `askForWrites`, which `awaitWrites` waits for.
  struct Awaited {
    std::vector<Run> writes;  // Each item's count of accepted writes.
    uint64_t lossesReported = 0;
  };
  // Asks the engine for the answers to the writes accepted so far at once, and sends all that is
  // queued. A flush asks every link first, so that no engine holds its answers while another is
  // waited for.
  Awaited askForWrites();
  // Waits until those writes are settled. Gives kTimedOut, kAborted, or the failure of a write that
  // no call has reported yet.
  HResult awaitWrites(Awaited awaited, Deadline deadline);

  // On the link's thread. Those that name an item do nothing unless it is a writer.

  void attach(std::shared_ptr<EngineSocket> connection);
  // Unsent values go back to their buffers. Returns all other writes that had no answer.
  std::vector<Run> detach(wire::Fault fault);
  template <class Message>
  void send(const Message& message) {
    Lock lock(mutex_);
    wire::Append(transmitter_.queue(), message);
    transmitter_.sendSoon(lock);
  }
  void onRoom();
  void onTick();

  // While an item has a fault its writes wait in its buffer, or fail if it has none.
  void setFault(wire::ItemId item, wire::Fault fault);
  // Takes the oldest unanswered writes, at most `count`. Throws ProtocolError if there are none.
  Run takeAnswered(uint64_t count);
  // Takes the item's buffer away. Returns the writes that were waiting in it.
  Run abandon(wire::ItemId item);
  // Records the outcome of writes that were returned above, once their item has been told.
  void settle(const Run& run, HResult result);
  // Forgets the item, unless it has writes that aren't settled.
  bool removeIfSettled(wire::ItemId item);

  // Once the loops have stopped: ends all waits, and refuses all writes.
  void abort() noexcept;

 private:
  using Lock = Transmitter::Lock;

 public:
  class Writer {
   public:
    explicit Writer(wire::ItemId id) : item(id) {}

   private:
    friend class Outbox;

    bool hasBuffer() const { return bufferSize > 1; }
    uint64_t held() const { return accepted - answered; }

    const wire::ItemId item;
    uint32_t bufferSize = 0;
    wire::Fault fault = wire::Fault::Disconnected;
    // Counts of writes, each of which trails the one before it.
    uint64_t accepted = 0;
    uint64_t answered = 0;
    uint64_t settled = 0;
    // Messages that wait for the fault to clear.
    wire::ByteQueue waiting;
    uint64_t waitingCount = 0;
    // A waiter is woken once `settled` reaches this, and not at every answer before.
    uint64_t wakeAt = kNobodyWaits;
    static constexpr uint64_t kNobodyWaits = UINT64_MAX;
  };

 private:
  Writer* find(wire::ItemId item);
  // The count to raise for the item's next writes.
  uint64_t& runOf(wire::ItemId item);
  void takeBackUnsent(Lock& lock);
  // Without the request the answers come a few milliseconds later, so memory running out for it
  // is no reason to fail.
  void askForAnswers() noexcept;

  // Guards all below.
  mutable vel::osdep::BriefMutex mutex_;
  Transmitter transmitter_;
  std::unordered_map<wire::ItemId, Writer> writers_;
  std::deque<Run> unanswered_;  // In the order of sending.
  uint64_t losses_ = 0;
  uint64_t lossesReported_ = 0;
  HResult lastLoss_ = hresult::kOk;
  bool aborted_ = false;
  std::condition_variable_any settled_;
};

}  // namespace kq::net
