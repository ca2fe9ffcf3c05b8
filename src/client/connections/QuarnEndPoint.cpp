#include "client/connections/QuarnEndPoint.h"

#include <utility>

#include "client/Errors.h"
#include "client/Names.h"
#include "client/Timeout.h"
#include "quarn/hxstatic/DataQuality.h"
#include "quarn/hxstatic/VarDataTexts.h"

namespace kq::client {
namespace {

using vel::osdep::CriticalSectionGuard;

struct QualityFailure {
  DataQuality::Bit bit;
  QRBError code;
};

// The first bit that is set decides.
constexpr QualityFailure kConnectFailures[] = {
    {DataQuality::Nonexistent, QRBErrorItemDoesNotExist},
    {DataQuality::DNSFailure, QRBErrorDnsLookupFailed},
    {DataQuality::HostUnreachable, QRBErrorServerUnreachable},
    {DataQuality::ServiceLookupFailure, QRBErrorServiceLookupFailed},
    {DataQuality::ProcessFailure, QRBErrorProcessNotFound},
    {DataQuality::ResolveURLFailure, QRBErrorURLNotResolved},
    {DataQuality::AccessDenied, QRBErrorAccessDenied},
    {DataQuality::Disconnected, QRBErrorDisconnected},
    {DataQuality::SubscriptionFailure, QRBErrorSubscriptionFailed},
};

QRBError ConnectFailureOf(uint64_t quality) {
  for (const QualityFailure& failure : kConnectFailures)
    if (quality & failure.bit) return failure.code;
  return QRBSuccess;
}

struct ItemStatus {
  QRBConnectionStatus status;
  QRBError error;
};

ItemStatus StatusOf(IQuarnRealTimeItem& item) {
  uint32_t state = 0;
  HResult error = hresult::kOk;
  uint32_t unused = 0;
  ThrowIfFailed(item.getState(&state, &error, &unused));
  return {ItemStateToStatus(state), HResultToQRBError(error)};
}

}  // namespace

void QuarnEndPoint::connect(const char* url, int32_t timeout, uint32_t bufferSize,
                            QRBConnection& handle) {
  isSystemItem_ = ValidateURL(url);
  Require(IsWaitingTimeout(timeout));
  RegisterConnection(shared_from_this(), registration_);
  try {
    createItem(url, bufferSize);
    const Poller poller(timeout);
    do {
      poller.pause();
    } while (!isAnswered());
    {
      const Lock lock = lockOpen(QRBErrorAborted);
      requireConnectedItem();
    }
    settle();
    completeConnect(handle);
  } catch (...) {
    close();
    throw;
  }
}

void QuarnEndPoint::createItem(const char* url, uint32_t bufferSize) {
  const CriticalSectionGuard itemGuard(itemLock_);
  Require(phase_ != Phase::Closed, QRBErrorAborted);
  ComPtr<IQuarnRealTimeItem> item = registration_.client->subscribe(*this, url, bufferSize);
  ComPtr<IQuarnRealTimeUnawaitedWrite> unawaitedWrite;
  Query(*item, unawaitedWrite);
  const CriticalSectionGuard guard(lock_);
  item_ = std::move(item);
  unawaitedWrite_ = std::move(unawaitedWrite);
}

bool QuarnEndPoint::isAnswered() {
  const Lock lock = lockOpen(QRBErrorAborted);
  return failureQuality_ || reportedStatus_ == QRBStatusDisconnected ||
         (reportedStatus_ == QRBStatusConnected && acknowledged_);
}

void QuarnEndPoint::requireConnectedItem() const {
  if (failureQuality_) throw ConnectFailureOf(*failureQuality_);
  const auto [status, error] = StatusOf(item());
  Require(status == QRBStatusConnected, error != QRBSuccess ? error : QRBErrorUnexpected);
}

// All under one hold of the lock, so that a failure either is seen here or reaches the callbacks.
void QuarnEndPoint::completeConnect(QRBConnection& handle) {
  const Lock lock = lockOpen(QRBErrorAborted);
  requireConnectedItem();
  onConnected(std::exchange(latestNotice_, std::nullopt));
  handle = handle_ = ConnectionHandles::add(shared_from_this());
  phase_ = Phase::Connected;
}

bool QuarnEndPoint::abort() noexcept {
  const CriticalSectionGuard guard(lock_);
  const Phase phase = phase_.exchange(Phase::Closed);
  if (phase == Phase::Connected) ConnectionHandles::take(handle_);
  onAborted();
  return phase != Phase::Closed;
}

bool QuarnEndPoint::close() noexcept {
  const bool isFirst = abort();
  const CriticalSectionGuard itemGuard(itemLock_);
  Lock lock = this->lock();
  ComPtr<IQuarnRealTimeItem> item = std::move(item_);
  ComPtr<IQuarnRealTimeUnawaitedWrite> unawaitedWrite = std::move(unawaitedWrite_);
  lock.release();
  unawaitedWrite.reset();
  item.reset();
  UnregisterConnection(registration_);
  return isFirst;
}

uint16_t QuarnEndPoint::access() const {
  return access_ | ItemRequest::Deliver | (isSystemItem_ ? ItemRequest::SystemItem : 0);
}

void QuarnEndPoint::getAttribute(QRBConnectionAttribute attribute, void* value) {
  const Lock lock = lockOpen();
  if (attribute == QRBAttributeStatus)
    *static_cast<QRBConnectionStatus*>(value) = StatusOf(item()).status;
  else if (attribute == QRBAttributeError)
    *static_cast<int32_t*>(value) = StatusOf(item()).error;
  else
    getOwnAttribute(attribute, value);
}

void QuarnEndPoint::setAttribute(QRBConnectionAttribute attribute, int32_t value) {
  const Lock lock = lockOpen();
  setOwnAttribute(attribute, value);
}

void QuarnEndPoint::getOwnAttribute(QRBConnectionAttribute, void*) {
  throw QRBErrorInvalidConnectionAttribute;
}

void QuarnEndPoint::setOwnAttribute(QRBConnectionAttribute, int32_t) {
  throw QRBErrorInvalidConnectionAttribute;
}

void QuarnEndPoint::onAcknowledged() {
  const CriticalSectionGuard guard(lock_);
  acknowledged_ = true;
}

void QuarnEndPoint::onStateChanged(uint32_t state, HResult result) {
  const QRBConnectionStatus status = ItemStateToStatus(state);
  Lock lock = this->lock();
  if (phase_ == Phase::Connecting) {
    if (status != QRBStatusConnecting) reportedStatus_ = status;
    return;
  }
  lock.release();
  callBack(onStatus_, status, HResultToQRBError(result));
}

void QuarnEndPoint::onData(const QuarnData& notice) {
  if (isConnected()) return onLiveValue(notice);
  Lock lock = this->lock();
  if (phase_ == Phase::Connecting) {
    recordFailure(notice);
    latestNotice_ = notice;
  } else if (isConnected()) {
    onValue(notice, lock);
  }
}

void QuarnEndPoint::onLiveValue(const QuarnData& notice) {
  Lock lock = this->lock();
  if (isConnected()) onValue(notice, lock);
}

void QuarnEndPoint::recordFailure(const QuarnData& notice) {
  const uint64_t excused = isSystemItem_ ? DataQuality::Nonexistent : DataQuality::Good;
  if (ConnectFailureOf(notice.quality() & ~excused) != QRBSuccess)
    failureQuality_ = notice.quality();
}

QuarnEndPoint::Lock QuarnEndPoint::lockOpen(QRBError error) {
  Lock lock = this->lock();
  Require(phase_ != Phase::Closed, error);
  return lock;
}

void QuarnEndPoint::deliver(QRBDataCallback callback, DataHandles::Owned data) const {
  if (callback && isConnected()) callback(handle_, data.release(), context_);
}

IQuarnRealTimeItem& QuarnEndPoint::item() const {
  if (!item_) throw QRBErrorObjectGone;
  return *item_;
}

QuarnEndPoint::Reading QuarnEndPoint::readItem() const {
  uint32_t present = 0;
  VarData value;
  uint64_t quality = 0;
  uint32_t serverError = 0;
  vel::AbsTime timestamp = vel::AbsTime::minimum();
  uint32_t unused = 0;
  const HResult result = item().read(&present, &value, &quality, &serverError, &timestamp, &unused);
  VarData received;
  return {result,
          {Succeeded(result) ? present : 0, &FromWireTexts(value, received), quality, serverError,
           &timestamp}};
}

QuarnData QuarnEndPoint::readItemOr(const QuarnData& notice) const {
  Reading reading = readItem();
  if (Failed(reading.result)) return notice;
  return std::move(reading.data);
}

void QuarnEndPoint::setDelivery(bool on) const {
  ItemRequest request{.mask = ItemRequest::Access};
  ThrowIfFailed(item().getRequest(&request));
  request.mask |= ItemRequest::Access;
  request.access =
      on ? request.access | ItemRequest::Deliver : request.access & ~ItemRequest::Deliver;
  ThrowIfFailed(item().setRequest(&request));
}

void QuarnEndPoint::flush() const { registration_.client->flush(QRBDoNotWait); }

}  // namespace kq::client
