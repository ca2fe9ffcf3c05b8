#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "client/HandleTable.h"
#include "client/Library.h"
#include "client/QuarnClient.h"
#include "client/data/QuarnData.h"
#include "hoskel.h"
#include "interfaces/RealTime.h"
#include "kq/vel/osdep/CriticalSection.h"
#include "quarn/hxstatic/DataQuality.h"

namespace kq::client {

// The condition that a quality tells of. The engine marks the first update that it sends after it
// dropped some of an item's, so one sample can arrive marked and, in a repeat, unmarked.
constexpr uint64_t ConditionOf(uint64_t quality) {
  return quality & ~uint64_t{DataQuality::ServerWriteBufferOverflowed};
}

// What the six kinds of connection share: connecting, closing, the status and the item.
//
// Exports and notifications meet at one lock, which is never held across a wait or a callback. An
// export holds a shared pointer while it runs. A notification needs none: the connection is in the
// library's list until `close` has released the item, which waits for that notification.
class QuarnEndPoint : public std::enable_shared_from_this<QuarnEndPoint> {
 public:
  QuarnEndPoint(const QuarnEndPoint&) = delete;
  QuarnEndPoint& operator=(const QuarnEndPoint&) = delete;
  virtual ~QuarnEndPoint() = default;

  // Waits for the item, and stores the new handle before any callback can come. A failure leaves
  // the connection closed. `bufferSize` is 0 for the kinds without a buffer.
  void connect(const char* url, int32_t timeout, uint32_t bufferSize, QRBConnection& handle);

  // Ends the handle, the waits and further callbacks, without waiting. True for the first call.
  bool abort() noexcept;
  // The same, and returns only when no notification is running, whichever thread came first.
  bool close() noexcept;

  // The access bits that it asks for at first.
  uint16_t access() const;

  void getAttribute(QRBConnectionAttribute attribute, void* value);
  void setAttribute(QRBConnectionAttribute attribute, int32_t value);

  // The notifications.
  void onAcknowledged();
  void onStateChanged(uint32_t state, HResult result);
  void onData(const QuarnData& notice);
  virtual void onWriteComplete(HResult) {}

 protected:
  using Lock = vel::osdep::ReleasableGuard;

  struct Reading {
    HResult result;
    QuarnData data;
  };

  // `access` is what the kind asks for besides delivery.
  QuarnEndPoint(uint16_t access, QRBStatusCallback onStatus, void* context)
      : access_(access), onStatus_(onStatus), context_(context) {}

  Lock lock() { return Lock(&lock_); }
  // Throws `error` if the connection is closed: QRBErrorAborted suits a call that has waited.
  Lock lockOpen(QRBError error = QRBErrorInvalidHandle);
  bool isConnected() const { return phase_ == Phase::Connected; }

  // Call the caller, unless the connection is closed or there is no callback. Hold no lock.
  template <class Callback, class... Arguments>
  void callBack(Callback callback, Arguments... arguments) const {
    if (callback && isConnected()) callback(handle_, arguments..., context_);
  }
  void deliver(QRBDataCallback callback, DataHandles::Owned data) const;

  // These need the lock.
  IQuarnRealTimeItem& item() const;
  // The item's way to write without asking for the answer at once, or null where it has none.
  IQuarnRealTimeUnawaitedWrite* unawaitedWrite() const { return unawaitedWrite_.get(); }
  Reading readItem() const;
  // The item's value or, if that can't be read, the notice's.
  QuarnData readItemOr(const QuarnData& notice) const;
  void setDelivery(bool on) const;
  // Has the layer send what is queued, without waiting.
  void flush() const;

 private:
  enum class Phase { Connecting, Connected, Closed };

  // What a kind adds to the steps above. All but `settle` are called under the lock.

  // The item has connected; this may wait.
  virtual void settle() {}
  // The last step of connecting that may fail. `latest` is the last notice so far.
  virtual void onConnected(const std::optional<QuarnData>& /*latest*/) { setDelivery(false); }
  // A data notice after connecting. Releases the lock before it calls back.
  virtual void onValue(const QuarnData& /*notice*/, Lock& /*lock*/) {}
  // The same, for one that came while the connection was connected already: this one takes the lock
  // if the kind needs it.
  virtual void onLiveValue(const QuarnData& notice);
  virtual void onAborted() noexcept {}
  // These throw QRBErrorInvalidConnectionAttribute for what the kind lacks.
  virtual void getOwnAttribute(QRBConnectionAttribute attribute, void* value);
  virtual void setOwnAttribute(QRBConnectionAttribute attribute, int32_t value);

  void createItem(const char* url, uint32_t bufferSize);
  bool isAnswered();
  void requireConnectedItem() const;
  void completeConnect(QRBConnection& handle);
  void recordFailure(const QuarnData& notice);

  const uint16_t access_;
  const QRBStatusCallback onStatus_;
  void* const context_;

  // Set before other threads need them, and constant from then on.
  bool isSystemItem_ = false;
  Registration registration_;
  QRBConnection handle_ = nullptr;

  // Held while the item is created or released, either of which may wait for a notification. Taken
  // before lock_, and by no notification.
  vel::osdep::CriticalSection itemLock_;

  vel::osdep::CriticalSection lock_;              // Guards the rest.
  std::atomic<Phase> phase_ = Phase::Connecting;  // May be read without it.
  ComPtr<IQuarnRealTimeItem> item_;
  ComPtr<IQuarnRealTimeUnawaitedWrite> unawaitedWrite_;  // Of item_, if it has it.

  // What the layer has said while connecting.
  QRBConnectionStatus reportedStatus_ = QRBStatusConnecting;
  bool acknowledged_ = false;
  std::optional<uint64_t> failureQuality_;
  std::optional<QuarnData> latestNotice_;
};

using ConnectionHandles = HandleTable<QRBConnection, std::shared_ptr<QuarnEndPoint>, kConnectionTag,
                                      QRBErrorInvalidHandle>;

inline std::shared_ptr<QuarnEndPoint> CheckConnectionHandle(QRBConnection handle) {
  return *ConnectionHandles::Locked(handle);
}

}  // namespace kq::client
