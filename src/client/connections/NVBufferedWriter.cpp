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

// A full buffer refuses the write itself, so no separate look at it is needed.
bool NVBufferedWriter::tryPut(const VarData& value, QRBError ifClosed) {
  const Lock lock = lockOpen(ifClosed);
  VarData sent;
  // At once, so that its buffer empties as fast as the engine can take the writes.
  const HResult result = item().write(&ToWireTexts(value, sent));
  if (result == hresult::kBufferFull) return false;
  ThrowIfFailed(result);
  return true;
}

// Takes no lock, so that it doesn't slow the thread that puts.
void NVBufferedWriter::onWriteComplete(HResult result) {
  callBack(onWritten_, HResultToQRBError(result));
}

}  // namespace kq::client
