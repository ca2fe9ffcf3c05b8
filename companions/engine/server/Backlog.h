#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <unordered_map>

#include "engine/catalog/Value.h"
#include "network/wire/Codec.h"

namespace kq::engine {

struct Sample {
  wire::SharedUpdate encoded() const { return {quality, timestamp, value.bytes()}; }

  uint64_t quality = 0;
  vel::AbsTime timestamp;
  Value value;
};

// The updates and statuses that a peer isn't ready for yet, oldest first.
class Backlog {
 public:
  struct Notice {
    wire::ItemId item = 0;
    wire::Epoch epoch = 0;
    std::optional<wire::Fault> status;  // None for an update.
    Sample sample;
  };

  // The memory that a notice takes, the containers' and the allocator's shares included.
  static constexpr size_t kStatusCost = sizeof(Notice) + 32;
  static size_t costOf(const Sample& update);

  bool empty() const { return spared_.empty() && recent_.empty(); }
  bool hasUpdateOf(wire::ItemId item) const { return lanes_.contains(item); }
  // The memory that it takes beyond the newest update of each item.
  size_t surplus() const { return surplus_; }

  // After an exception the backlog is only good for destroying.
  void push(Notice notice);
  // The first update of an item after one was dropped says so in its quality.
  Notice pop();

  // Drops the oldest updates, but no item's newest, until the surplus is at most `limit` or
  // consists of statuses only.
  void shed(size_t limit);
  // The item was closed, so its newest update may go too.
  void forget(wire::ItemId item);

 private:
  // An item that has updates here.
  struct Lane {
    size_t count = 0;
    size_t newestCost = 0;  // 0 once it was forgotten.
    bool hasLoss = false;
    std::optional<std::list<Notice>::iterator> spared;
  };
  using Lanes = std::unordered_map<wire::ItemId, Lane>;

  // Moves the lane's newest update to the surplus, or drops it if `shed` has passed it already.
  void supersede(Lane& lane);
  // Accounts for the removal of the lane's oldest update.
  void leave(Lanes::iterator lane, const Notice& update);

  std::list<Notice> spared_;  // Those that `shed` has passed, so that it looks at each only once.
  std::deque<Notice> recent_;
  Lanes lanes_;
  size_t surplus_ = 0;
  size_t statusCount_ = 0;
};

}  // namespace kq::engine
