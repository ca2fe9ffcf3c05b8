#pragma once

#include <optional>

#include "engine/server/Variables.h"
#include "network/wire/Messages.h"

namespace kq::engine {

class Peer;

// What one Open began: a peer's access to a variable, and what the peer has been told about it.
class OpenItem final : private Variable::Watcher {
 public:
  OpenItem(Peer& peer, Variables& variables, const wire::Open& open);

  void setDelivery(const wire::SetDelivery& change);
  // Why a write would be refused.
  wire::Fault writeFault() const;
  // Only while there is no such fault.
  Variable& variable() const { return watch_->variable(); }

  // Tells the peer if the variable's state or the peer's rights have changed.
  void review();

  // The memory that an item with that URL may take, its variable included.
  static size_t costOf(const wire::Open& open);
  size_t cost() const { return cost_; }

 private:
  void onWritten(const Sample& sample, const wire::SharedUpdate& update) noexcept override;
  void onLost(wire::Fault fault) noexcept override;
  void onChecked(uint64_t round, bool succeeded) noexcept override;

  bool isOpen() const { return status_ == wire::Fault::None; }
  void send(const Sample& sample);
  void send(const Sample& sample, const wire::SharedUpdate& update);
  void report(wire::Fault fault);

  const wire::ItemId id_;
  Peer& peer_;
  std::optional<Variables::Watch> watch_;  // None for a URL that doesn't parse.
  const uint32_t cost_;
  wire::Epoch epoch_;
  std::optional<wire::Fault> status_;  // The last that was sent.
  const bool writes_;
  bool delivers_;
  bool mayRead_ = false;
  bool wasLookedUp_ = false;
};

}  // namespace kq::engine
