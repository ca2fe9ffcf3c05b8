#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/server/Checker.h"
#include "engine/server/Clearance.h"
#include "engine/server/Input.h"
#include "engine/server/OpenItem.h"
#include "engine/server/Output.h"

namespace kq::engine {

// The engine's side of the conversation with one client, apart from the socket that carries it.
class Peer : public Loop::Sender, public std::enable_shared_from_this<Peer> {
 public:
  // For adding to. It is sent when the current event has been handled.
  Output& output() {
    if (!std::exchange(hasNews_, true)) loop_.flushSoon(shared_from_this());
    return output_;
  }

  std::optional<Rights> rightsUnder(const Protection::Pointer& protection) {
    return clearance_->rightsUnder(protection);
  }

  // Runs `action` unless the peer has failed. An exception fails this peer and no other; its items
  // stay until the current event has been handled.
  template <class Action>
  void attempt(Action action) noexcept {
    try {
      if (!hasFailed_) action();
    } catch (const std::exception&) {
      fail();
    }
  }

 protected:
  // `address` is in network byte order.
  Peer(Loop& loop, Variables& variables, Checker& checker, uint32_t address);
  ~Peer() = default;

  // Handles the messages that have arrived whole. False while a large value is checked on a
  // checking thread: the peer's further messages wait for that, and `resume` comes after it.
  bool handleAll(Input& input);
  bool hasGreeted() const { return hasGreeted_; }
  // While a value is checked elsewhere, and nothing more is read.
  bool isWaiting() const { return awaitsCheck_; }
  void refreshRights() { clearance_->refresh(); }
  void fail() noexcept;

  // Sends as much as goes without waiting.
  virtual void send(Output& output) = 0;
  virtual void hangUp() noexcept = 0;
  // Goes on from where handleAll stopped.
  virtual void resume() = 0;
  // Calls `onAnswerTime` once, after kAnswerDelay.
  virtual void awaitAnswerTime() = 0;
  void onAnswerTime();

  // At most this long the engine gathers the answers to writes that the client doesn't wait for, so
  // that a steady stream of them costs the client a wake every few milliseconds, not one a write.
  static constexpr auto kAnswerDelay = std::chrono::milliseconds(5);

 private:
  void flush() noexcept final;

  void handle(const wire::Hello&);
  void handle(const wire::Open& open);
  void handle(const wire::SetDelivery& change);
  void handle(const wire::Close& close);
  void handle(const wire::Browse& browse);
  // It has done its work by arriving.
  void handle(const wire::Heartbeat&) {}
  void handle(const wire::AnswerWrites&) { isAskedForAnswers_ = true; }
  // Nothing while the value is checked elsewhere.
  std::optional<wire::Fault> write(const wire::Write& write, Input& input, vel::AbsTime now);
  void checkElsewhere(wire::ItemId item, Value value);
  void onChecked(wire::ItemId item, const Value& value, bool holdsValue);
  // Has the outcomes that are held sent at the latest after kAnswerDelay.
  void answerLater();

  OpenItem* find(wire::ItemId item);
  void onRightsChanged();
  void sendListingIfReady();

  Loop& loop_;
  Variables& variables_;
  // Its jobs run one at a time, so their answers keep the order of the writes.
  Checker::Line checks_;
  const std::shared_ptr<Clearance> clearance_;
  Output output_;
  std::unordered_map<wire::ItemId, OpenItem> items_;
  // The item that was found last, for a run of writes to it. Cleared when an item goes.
  std::pair<wire::ItemId, OpenItem*> lastFound_{0, nullptr};
  size_t itemsCost_ = 0;
  std::shared_ptr<CatalogListing> listing_;  // The catalog's until `listingWasRead_`.
  bool listingWasRead_ = false;
  bool hasGreeted_ = false;
  bool awaitsCheck_ = false;
  bool hasNews_ = false;
  bool hasFailed_ = false;
  bool awaitsAnswerTime_ = false;
  bool isAskedForAnswers_ = false;  // Until the messages that have arrived have been handled.
};

}  // namespace kq::engine
