#include "client/connections/NVBufferedWriter.h"

#include "client/Errors.h"
#include "client/Timeout.h"
#include "quarn/hxstatic/VarDataTexts.h"

namespace kq::client {

void NVBufferedWriter::put(const VarData& value, int32_t timeout) {
  Require(IsTimeout(timeout));
  if (tryPut(value, QRBErrorInvalidHandle)) return;
  Require(timeout != QRBDoNotWait, QRBErrorBufferFull);
  const Poller poller(timeout);
  do {
    poller.pause();
  } while (!tryPut(value, QRBErrorAborted));
}

bool NVBufferedWriter::tryPut(const VarData& value, QRBError ifClosed) {
  const Lock lock = lockOpen(ifClosed);
  BufferStatus status;
  const HResult result = item().getBufferStatus(ItemBuffer::Write, &status);
  if (result != hresult::kNotFound) {  // Which says that there is no limit.
    ThrowIfFailed(result);
    if (status.capacity >= kMinBufferSize && status.held >= status.capacity) return false;
  }
  VarData sent;
  ThrowIfFailed(item().write(&ToWireTexts(value, sent)));
  return true;
}

// Takes no lock, so that it doesn't slow the thread that puts.
void NVBufferedWriter::onWriteComplete(HResult result) {
  callBack(onWritten_, HResultToQRBError(result));
}

}  // namespace kq::client
