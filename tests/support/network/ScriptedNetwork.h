#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "interfaces/RealTime.h"
#include "quarn/hxstatic/VarData.h"

// Takes the place of HXSOCK and HXREALT, and does only what a test tells it to. The thread that
// makes an item notify plays the layer's thread.
namespace kq::test {

struct Sample {
  uint32_t present = 0;
  VarData value = {};
  uint64_t quality = 0;
  uint32_t serverError = 0;
  vel::AbsTime timestamp = vel::AbsTime::minimum();
};

Sample ValueAt(double value, int32_t seconds, uint64_t quality = 0);
Sample QualityOnly(uint64_t quality);

// The test's side of an item. It outlives the item's release, and is silent from then on.
class ScriptedItem {
 public:
  struct State {
    std::u16string url;
    ItemRequest request;
    int deliveryRequests = 0;  // How often it was told to deliver, after its creation.
    uint32_t state = ItemState::Connecting;
    HResult error = hresult::kOk;
    Sample current;  // With a read buffer, the entry taken last.
    std::deque<Sample> readBuffer;
    std::vector<VarData> writes;
    uint32_t unsentWrites = 0;
    int refusedWrites = 0;         // Those that a full buffer refused.
    int writesAnsweredAtOnce = 0;  // Accepted writes whose answer was asked for at once.
    bool released = false;

    // A failure here is the result of that call.
    HResult readResult = hresult::kOk;
    HResult writeResult = hresult::kOk;
    HResult requestResult = hresult::kOk;
    HResult bufferResult = hresult::kOk;
  };

  ScriptedItem(State state, ComPtr<IQuarnRealTimeReceiver3> receiver, void* context)
      : state_(std::move(state)), receiver_(std::move(receiver)), context_(context) {}

  // Gives the state for one expression: `item.state()->writes.size()`.
  struct LockedState {
    std::unique_lock<std::recursive_mutex> lock;
    State* state;
    State* operator->() const { return state; }
  };
  LockedState state() { return {std::unique_lock(stateMutex_), &state_}; }
  bool delivers() { return (state()->request.access & ItemRequest::Deliver) != 0; }

  // Notifications. A notice is sent even while delivery is off, as one that was under way would be.
  void acknowledge();
  void changeState(uint32_t state, HResult error = hresult::kOk);
  void connect();
  void notify(const Sample& sample);
  void completeWrite(HResult result = hresult::kOk);

  // Waits for a running notification.
  void release();

 private:
  std::recursive_mutex stateMutex_;
  State state_;

  std::mutex notifying_;
  ComPtr<IQuarnRealTimeReceiver3> receiver_;  // Guarded by notifying_.
  void* const context_;
};

struct ScriptedNetwork {
  static ScriptedNetwork& instance();
  // Forgets what earlier tests set and counted. Call it while the library is finished.
  void reset();

  // Set these while no other thread is in the library.
  bool refusesSession = false;   // NewQuarnSession fails.
  bool refusesRealTime = false;  // NewQuarnRealTime fails.
  HResult createResult = hresult::kOk;
  HResult flushResult = hresult::kOk;
  bool stallsFlushes = false;   // One that may wait lasts until the service stops.
  bool writesUnawaited = true;  // Items have IQuarnRealTimeUnawaitedWrite.
  // Runs on a thread of its own, before createItem returns.
  std::function<void(ScriptedItem&)> onCreate = &ScriptedItem::connect;

  std::atomic<int> starts = 0;
  std::atomic<int> stops = 0;
  std::atomic<int> realTimeObjects = 0;  // Those that are alive.

  // The item created last, or null.
  std::shared_ptr<ScriptedItem> lastItem();
  // The argument of each flush so far.
  std::vector<uint32_t> flushes();

  std::mutex mutex;  // Guards the rest.
  std::condition_variable stopped;
  std::shared_ptr<ScriptedItem> newestItem;
  std::vector<uint32_t> flushTimes;
};

}  // namespace kq::test
