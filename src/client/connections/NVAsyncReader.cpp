#include "client/connections/NVAsyncReader.h"

#include <utility>

namespace kq::client {

void NVAsyncReader::requestRead() {
  const Lock lock = lockOpen();
  if (pendingRequests_ == 0) startDelivery();
  ++pendingRequests_;
}

void NVAsyncReader::onValue(const QuarnData& notice, Lock& lock) {
  if (pendingRequests_ == 0 || !isNew(notice)) return;
  DataHandles::Owned data = handOut(readItemOr(notice));
  if (--pendingRequests_ == 0) stopDelivery();
  lock.release();
  deliver(onData_, std::move(data));
}

}  // namespace kq::client
