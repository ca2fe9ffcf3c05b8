#include "client/QuarnClient.h"

#include <utility>

#include "client/ExportFrame.h"
#include "client/Timeout.h"
#include "client/connections/QuarnEndPoint.h"
#include "kq/vel/StringBase.h"
#include "quarn/hxstatic/VarDataTexts.h"

namespace kq::client {
namespace {

using vel::osdep::CriticalSectionGuard;

// The layer may also ask for the receiver by this id, which adds no operation.
constexpr vel::Guid kReceiverAliasId{
    0x75D367BA, 0x8890, 0x4169, {0xBA, 0x8B, 0xAC, 0xFC, 0x7E, 0x82, 0xA0, 0xE6}};

// The frame of a notification. Nothing that is thrown in it reaches the layer.
template <class Notify>
void Forward(void* context, Notify notify) noexcept {
  if (IsFinishing()) return;
  Guarded([&] {
    const CallbackScope scope;
    if (context) notify(*static_cast<QuarnEndPoint*>(context));
  });
}

}  // namespace

QuarnClient::QuarnClient() {
  ComPtr<IUnknown> object;
  Require(NewQuarnRealTime(0, this, object.put()), QRBErrorUnexpected);
  ThrowIfFailed(Query(*object, session_));
}

void QuarnClient::releaseSession() noexcept {
  ComPtr<IQuarnRealTime> session;  // Released after the lock.
  const CriticalSectionGuard guard(lock_);
  std::swap(session, session_);
}

ComPtr<IQuarnRealTime> QuarnClient::session() {
  const CriticalSectionGuard guard(lock_);
  if (!session_) throw QRBErrorAborted;
  return session_;
}

ComPtr<IQuarnRealTimeItem> QuarnClient::subscribe(QuarnEndPoint& connection, const char* url,
                                                  uint32_t bufferSize) {
  ItemRequest request{.mask = ItemRequest::Access | ItemRequest::Subscription,
                      .access = connection.access(),
                      .bufferSize = bufferSize};
  if (bufferSize != 0) request.mask |= ItemRequest::BufferSize;

  ComPtr<IUnknown> object;
  ThrowIfFailed(
      session()->createItem(vel::WideString(url).c_str(), &connection, &request, object.put()));
  ComPtr<IQuarnRealTimeItem> item;
  ThrowIfFailed(Query(*object, item));
  return item;
}

void QuarnClient::flush(int32_t timeout) {
  Require(IsTimeout(timeout) && timeout != 0);
  ThrowIfFailed(session()->flush(timeout == QRBDoNotWait ? IQuarnRealTime::kNoWait
                                                         : ToMilliseconds(timeout)));
}

HResult QuarnClient::QueryInterface(const vel::Guid& id, void** result) {
  const bool isAlias = id == IQuarnRealTimeReceiver::kId || id == IQuarnRealTimeReceiverSync::kId ||
                       id == kReceiverAliasId;
  return ComObject::QueryInterface(isAlias ? IQuarnRealTimeReceiver3::kId : id, result);
}

void QuarnClient::OnNotify(void*) {}

void QuarnClient::OnItemAcknowledged(void* context, uint64_t) {
  Forward(context, [](QuarnEndPoint& connection) { connection.onAcknowledged(); });
}

void QuarnClient::OnItemStateChanged(void* context, uint32_t state, HResult result, uint32_t) {
  Forward(context, [&](QuarnEndPoint& connection) { connection.onStateChanged(state, result); });
}

void QuarnClient::OnWriteComplete(void* context, uint64_t, HResult result) {
  Forward(context, [&](QuarnEndPoint& connection) { connection.onWriteComplete(result); });
}

void QuarnClient::OnDataUpdate(void* context, uint32_t present, const VarData* value,
                               uint64_t quality, uint32_t serverError,
                               const vel::AbsTime* timestamp) {
  Forward(context, [&](QuarnEndPoint& connection) {
    if (present == 0) return;
    VarData received;
    connection.onData({present, value ? &FromWireTexts(*value, received) : nullptr, quality,
                       serverError, timestamp});
  });
}

}  // namespace kq::client
