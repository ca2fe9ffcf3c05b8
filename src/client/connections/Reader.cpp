#include "client/connections/Reader.h"

#include <utility>

#include "client/ExportFrame.h"
#include "quarn/hxstatic/DataQuality.h"

namespace kq::client {

void Reader::startDelivery() {
  setDelivery(true);
  try {
    flush();
  } catch (...) {
    stopDelivery();
    throw;
  }
}

void Reader::stopDelivery() noexcept {
  Guarded([&] { setDelivery(false); });
}

bool Reader::isNew(const QuarnData& notice) const {
  if (!last_)
    return notice.quality() != DataQuality::NoKnownValue &&
           notice.quality() != DataQuality::Nonexistent;

  const QuarnData timed = notice.has(Present::Timestamp) ? notice : readItem().data;
  if (timed.has(Present::Timestamp) && timed.timestamp() != last_->timestamp())
    return timed.timestamp() > last_->timestamp();
  return (notice.has(Present::Quality) &&
          ConditionOf(notice.quality()) != ConditionOf(last_->quality())) ||
         (notice.has(Present::Value) && notice.value() != last_->value());
}

DataHandles::Owned Reader::handOut(QuarnData data) {
  DataHandles::Owned handle(data.clone());
  last_ = std::move(data);
  return handle;
}

}  // namespace kq::client
