#include "client/connections/NVWriter.h"

#include "client/Errors.h"
#include "client/Timeout.h"
#include "quarn/hxstatic/VarDataTexts.h"

namespace kq::client {

void NVWriter::write(const VarData& value, int32_t timeout) {
  Require(IsTimeout(timeout));
  if (timeout == QRBDoNotWait) {
    const Lock lock = lockOpen();
    return send(value, false);
  }

  const vel::osdep::CriticalSectionGuard turn(turn_);
  {
    const Lock lock = lockOpen(QRBErrorAborted);
    send(value, true);
    // Completions arrive in the order of their writes, so a late one from a write that nobody waits
    // for any more can't be taken for this one's.
    awaitedWrite_ = writesSent_;
    completion_.reset();
    event_.reset();
  }
  event_.wait(ToMilliseconds(timeout));

  const Lock lock = this->lock();
  Require(completion_.has_value(), isConnected() ? QRBErrorTimedOut : QRBErrorAborted);
  Require(Succeeded(*completion_), QRBErrorUnexpected);
}

void NVWriter::send(const VarData& value, bool isAwaited) {
  VarData sent;
  const VarData& wire = ToWireTexts(value, sent);
  IQuarnRealTimeUnawaitedWrite* const unawaited = isAwaited ? nullptr : unawaitedWrite();
  ThrowIfFailed(unawaited ? unawaited->writeUnawaited(&wire) : item().write(&wire));
  ++writesSent_;
  if (flushAfterWrite_) flush();
}

void NVWriter::onWriteComplete(HResult result) {
  const Lock lock = this->lock();
  if (writesCompleted_ == writesSent_ || ++writesCompleted_ != awaitedWrite_) return;
  completion_ = result;
  event_.set();
}

void NVWriter::getOwnAttribute(QRBConnectionAttribute attribute, void* value) {
  Require(attribute == QRBAttributeFlushAfterWrite, QRBErrorInvalidConnectionAttribute);
  *static_cast<uint32_t*>(value) = flushAfterWrite_ ? 1 : 0;
}

void NVWriter::setOwnAttribute(QRBConnectionAttribute attribute, int32_t value) {
  Require(attribute == QRBAttributeFlushAfterWrite, QRBErrorInvalidConnectionAttribute);
  flushAfterWrite_ = value != 0;
}

}  // namespace kq::client
