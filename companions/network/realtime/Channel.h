#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "interfaces/RealTime.h"
#include "network/wire/Messages.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::net {

// A value as an item hands it out.
struct Sample {
  uint32_t present = 0;
  VarData value;
  uint64_t quality = 0;
  uint32_t serverError = 0;
  vel::AbsTime timestamp = vel::AbsTime::minimum();
};

// The receiving side of an item: its request, its state, its values and its notifications.
class Channel {
 public:
  Channel(wire::ItemId id, vel::WideString url, const ItemRequest& request,
          ComPtr<IQuarnRealTimeReceiver3> receiver, void* context);

  wire::ItemId id() const { return id_; }
  bool writes() const { return writes_; }

  // On any thread.

  void getRequest(ItemRequest& request) const;
  // Passes what the engine must be told to `tell`, in the order of the changes.
  HResult setRequest(const ItemRequest& request,
                     const std::function<void(const wire::SetDelivery&)>& tell);
  // Nothing while it is connecting for the first time.
  std::optional<wire::Fault> fault() const;
  std::optional<BufferStatus> readBufferStatus() const;
  HResult read(Sample& sample);
  // Ends the notifications, and waits for one that another thread is running.
  void silence();

  // On the link's thread.

  wire::Open openMessage() const;
  void onUpdate(const wire::Update& update);
  void onStatus(wire::Fault fault);
  void onWritesDone(uint64_t count, HResult result);
  // A failed item has no engine to send the current value: it repeats its failure.
  void onDeliveryOn();

 private:
  using Lock = std::unique_lock<std::mutex>;

  bool delivers() const { return (access_ & ItemRequest::Deliver) != 0; }
  void store(Sample sample);
  void dropOverflow();
  // These release the lock, and return without it.
  void announce(Lock& lock);
  template <class Call>
  void notify(Lock& lock, Call call);

  const wire::ItemId id_;
  const vel::WideString url_;
  const bool writes_;
  const bool buffersReads_;
  void* const context_;

  // Guards all below but the handshake. Only the link's thread changes `current_`, so a notice can
  // point at it.
  mutable std::mutex mutex_;
  uint16_t access_;
  uint32_t bufferSize_;
  wire::Epoch epoch_ = 0;
  std::optional<wire::Fault> fault_;
  Sample current_;
  bool announcementOwed_ = false;

  std::deque<Sample> buffer_;
  Sample lastTaken_;
  bool overflowed_ = false;

  ComPtr<IQuarnRealTimeReceiver3> receiver_;  // Taken away once silenced.

  // The handshake between a notification and `silence`, which keeps the lock off a value's way:
  // each side says what it does before it looks at the other's word. `notified_` goes with the
  // mutex.
  std::atomic<bool> silenced_ = false;
  std::atomic<std::thread::id> notifyingThread_;
  std::condition_variable notified_;
};

}  // namespace kq::net
