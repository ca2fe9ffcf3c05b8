#include "client/connections/NVReader.h"

#include <utility>

#include "client/ExportFrame.h"
#include "client/Timeout.h"

namespace kq::client {

QRBData NVReader::read(int32_t timeout) {
  Require(IsWaitingTimeout(timeout));
  const vel::osdep::CriticalSectionGuard turn(turn_);
  {
    const Lock lock = lockOpen(QRBErrorAborted);
    event_.reset();
    startDelivery();
    readPending_ = true;
  }
  const QRBError waitError = Guarded([&] { event_.wait(ToMilliseconds(timeout)); });

  const Lock lock = lockOpen(QRBErrorAborted);
  if (std::exchange(readPending_, false)) {
    stopDelivery();
    Require(waitError == QRBSuccess, waitError);
    return nullptr;
  }
  Reading reading = readItem();
  stopDelivery();
  ThrowIfFailed(reading.result);
  return handOut(std::move(reading.data)).release();
}

void NVReader::onValue(const QuarnData& notice, Lock&) {
  if (!readPending_ || !isNew(notice)) return;
  readPending_ = false;
  event_.set();
}

}  // namespace kq::client
