#include "client/connections/NVSubscriber.h"

#include <utility>

#include "client/Errors.h"
#include "quarn/hxstatic/DataQuality.h"

namespace kq::client {
namespace {

bool IsRepeatOf(const QuarnData& data, const QuarnData& earlier) {
  return data.timestamp() == earlier.timestamp() &&
         ConditionOf(data.quality()) == ConditionOf(earlier.quality()) &&
         data.value() == earlier.value();
}

}  // namespace

void NVSubscriber::onConnected(const std::optional<QuarnData>& latest) {
  if (!onData_ || !latest || !admit(*latest)) return;
  held_ = expectedRepeat_ = latest;
  setDelivery(true);
  flush();
}

void NVSubscriber::onValue(const QuarnData& notice, Lock& lock) { pass(notice, lock); }

void NVSubscriber::onLiveValue(const QuarnData& notice) {
  Lock none;
  pass(notice, none);
}

// The notice is what a read of the item would give, since the item has no buffer.
void NVSubscriber::pass(const QuarnData& notice, Lock& lock) {
  if (!onData_) return;
  DataHandles::Owned first;
  if (held_) first = DataHandles::Owned(*std::exchange(held_, std::nullopt));
  const bool admitted = admit(notice);
  lock.release();

  if (first.get()) deliver(onData_, std::move(first));
  if (admitted) deliver(onData_, DataHandles::Owned(notice.clone()));
}

bool NVSubscriber::admit(const QuarnData& data) {
  if (!hasDelivered_ && data.quality() == DataQuality::NoKnownValue) return false;
  hasDelivered_ = true;
  if (!expectedRepeat_) return true;
  if (IsRepeatOf(data, *expectedRepeat_)) {
    expectedRepeat_.reset();
    return false;
  }
  expectedRepeat_ = data;
  return true;
}

void NVSubscriber::getOwnAttribute(QRBConnectionAttribute attribute, void* value) {
  Require(attribute == QRBAttributeCurrentValue, QRBErrorInvalidConnectionAttribute);
  Reading current = readItem();
  ThrowIfFailed(current.result);
  *static_cast<QRBData*>(value) = DataHandles::add(std::move(current.data));
}

}  // namespace kq::client
