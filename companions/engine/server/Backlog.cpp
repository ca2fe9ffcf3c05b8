#include "engine/server/Backlog.h"

#include "quarn/hxstatic/DataQuality.h"

namespace kq::engine {

size_t Backlog::costOf(const Sample& update) {
  constexpr size_t kPlaceCost = sizeof(Notice) + 8;
  constexpr size_t kSharingCost = 64;
  const size_t shared = update.value.sharedSize();
  return kPlaceCost + (shared == 0 ? 0 : kSharingCost + shared);
}

void Backlog::push(Notice notice) {
  if (notice.status) {
    ++statusCount_;
    surplus_ += kStatusCost;
  } else {
    Lane& lane = lanes_[notice.item];
    supersede(lane);
    ++lane.count;
    lane.newestCost = costOf(notice.sample);
  }
  recent_.push_back(std::move(notice));
}

Backlog::Notice Backlog::pop() {
  const auto takeFirst = [](auto& notices) {
    Notice first = std::move(notices.front());
    notices.pop_front();
    return first;
  };
  Notice notice = spared_.empty() ? takeFirst(recent_) : takeFirst(spared_);

  if (notice.status) {
    --statusCount_;
    surplus_ -= kStatusCost;
  } else {
    const auto lane = lanes_.find(notice.item);
    if (std::exchange(lane->second.hasLoss, false))
      notice.sample.quality |= DataQuality::ServerWriteBufferOverflowed;
    leave(lane, notice);
  }
  return notice;
}

void Backlog::shed(size_t limit) {
  for (; surplus_ > limit && surplus_ > statusCount_ * kStatusCost; recent_.pop_front()) {
    Notice& oldest = recent_.front();
    if (oldest.status) {
      spared_.push_back(std::move(oldest));
      continue;
    }
    const auto lane = lanes_.find(oldest.item);
    if (lane->second.count == 1 && lane->second.newestCost != 0) {
      lane->second.spared = spared_.insert(spared_.end(), std::move(oldest));
    } else {
      lane->second.hasLoss = true;
      leave(lane, oldest);
    }
  }
}

void Backlog::forget(wire::ItemId item) {
  const auto lane = lanes_.find(item);
  if (lane == lanes_.end()) return;
  supersede(lane->second);
  if (lane->second.count == 0) lanes_.erase(lane);
}

void Backlog::supersede(Lane& lane) {
  if (lane.spared) {
    spared_.erase(*lane.spared);
    lane = {.hasLoss = true, .spared = std::nullopt};
  }
  surplus_ += std::exchange(lane.newestCost, 0);
}

void Backlog::leave(Lanes::iterator lane, const Notice& update) {
  surplus_ -= costOf(update.sample);
  if (--lane->second.count != 0) return;
  // The newest was never part of the surplus.
  surplus_ += lane->second.newestCost;
  lanes_.erase(lane);
}

}  // namespace kq::engine
