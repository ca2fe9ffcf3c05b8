#pragma once

#include <array>
#include <deque>
#include <list>
#include <span>
#include <stdexcept>

#include "engine/server/Backlog.h"
#include "network/wire/Codec.h"

namespace kq::engine {

// A peer has made the engine hold more than any client needs. Its connection can't go on.
class OverLimit : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// All that is to be sent to one peer. While the peer keeps up, messages go straight into the batch
// of bytes for the next send; only behind a full batch do they wait in a form that can be dropped.
// What adds to it may throw OverLimit.
class Output {
 public:
  struct ListingEntry {
    uint16_t kind;
    vel::WideString name;
    Value value;
  };

  // What a peer may cost beyond the newest value of each of its items. A value that is being sent
  // counts against it once outdated, but may exceed it, since it can't be dropped half way.
  static constexpr size_t kLimit = 32 << 20;

  void addUpdate(wire::ItemId item, wire::Epoch epoch, const Sample& sample);
  // The same, with the sample encoded already for all its receivers.
  void addUpdate(wire::ItemId item, wire::Epoch epoch, const Sample& sample,
                 const wire::SharedUpdate& update);
  void addStatus(wire::ItemId item, wire::Fault fault);
  // Outcomes are held until `answerNow`, or until another message is added, since going with it
  // costs the peer no extra wake.
  void addWriteOutcome(wire::Fault fault);
  // Lets the outcomes that are held go with the next send.
  void answerNow() { answersAreDue_ = !writeOutcomes_.empty(); }
  bool holdsAnswers() const { return !writeOutcomes_.empty() && !answersAreDue_; }
  void addListing(std::list<ListingEntry> entries, wire::Fault fault);
  // Only while there is nothing to send but held outcomes.
  template <class Message>
  void addAtOnce(const Message& message) {
    answerWithOthers();
    wire::Append(batch_, message);
  }
  void forget(wire::ItemId item);

  bool hasListing() const { return listingEnd_.has_value(); }

  // The next bytes to send, in two pieces; none when all has been sent.
  std::array<std::span<const uint8_t>, 2> next();
  void consume(size_t count);
  // Gives back the memory that is not in use.
  void trim() { batch_.trim(); }

 private:
  bool batchHasRoom() const;
  void answerWithOthers();
  void refillBatch();
  template <class Message>
  void batch(Message message, const Value& value);
  void batchUpdate(wire::ItemId item, wire::Epoch epoch, const Value& value,
                   const wire::SharedUpdate& update);
  void hold(Backlog::Notice notice);

  wire::ByteQueue batch_;
  // A large value that completes the batch's last message, and is sent from where it lies. Once
  // begun it must be sent whole, however outdated, so it counts against the limit as soon as it may
  // be no item's newest value: the item had a later Update or was closed, or the value was listed.
  Value tail_;
  size_t tailSent_ = 0;
  std::optional<wire::ItemId> tailItem_;  // None once the tail may be no item's newest.

  Backlog backlog_;
  std::deque<wire::WritesDone> writeOutcomes_;
  bool answersAreDue_ = false;
  std::list<ListingEntry> listing_;
  std::optional<wire::Fault> listingEnd_;
};

}  // namespace kq::engine
