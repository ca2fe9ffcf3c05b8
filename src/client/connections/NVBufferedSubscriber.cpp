#include "client/connections/NVBufferedSubscriber.h"

#include <utility>

#include "client/Errors.h"
#include "kq/vel/osdep/Sleep.h"
#include "quarn/hxstatic/DataQuality.h"

namespace kq::client {
namespace {

constexpr uint32_t kFirstValueMilliseconds = 50;
constexpr uint64_t kLossBits =
    DataQuality::ClientReadBufferOverflowed | DataQuality::ServerWriteBufferOverflowed;

}  // namespace

void NVBufferedSubscriber::settle() {
  vel::osdep::Sleep(kFirstValueMilliseconds);
  const Lock lock = lockOpen(QRBErrorAborted);
  while (!pendingValue_) {
    const Reading reading = readItem();
    if (Failed(reading.result) || reading.result == hresult::kNoNewValue) return;
    pendingValue_ = reading.data.has(Present::Value);
  }
}

NVBufferedSubscriber::Taken NVBufferedSubscriber::getFromBuffer() {
  const Lock lock = lockOpen();
  // The handle comes first: once a value has left the buffer, nothing may fail.
  DataHandles::Owned handle{QuarnData()};
  Reading reading = readItem();
  ThrowIfFailed(reading.result);
  const bool wasPending = std::exchange(pendingValue_, false);

  QRBBufferStatus status = QRBBufferNewValue;
  if (reading.result != hresult::kNoNewValue) {
    if (reading.data.quality() & kLossBits) status = QRBBufferValuesLost;
  } else if (!reading.data.has(Present::Value)) {
    return {nullptr, QRBBufferNoValue};
  } else if (!wasPending) {
    status = QRBBufferStaleValue;
  }
  // What the new handle held is let go after its lock.
  std::swap(*CheckDataHandle(handle.get()), reading.data);
  return {handle.release(), status};
}

void NVBufferedSubscriber::setDataCallback(QRBDataAvailableCallback onAvailable) {
  const Lock lock = lockOpen();
  onAvailable_ = onAvailable;
}

void NVBufferedSubscriber::onValue(const QuarnData&, Lock& lock) {
  const QRBDataAvailableCallback onAvailable = onAvailable_;
  lock.release();
  callBack(onAvailable);
}

uint32_t NVBufferedSubscriber::waitingValues(uint32_t held) {
  if (held != 0) pendingValue_ = false;
  return pendingValue_ ? 1 : held;
}

}  // namespace kq::client
