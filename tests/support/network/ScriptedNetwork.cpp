#include "support/network/ScriptedNetwork.h"

#include <thread>
#include <utility>

#include "interfaces/Sockets.h"

namespace kq::test {
namespace {

// A write buffer of fewer values is none.
constexpr uint32_t kMinWriteBuffer = 2;

class Item final : public ComObject<IQuarnRealTimeItem, IQuarnRealTimeUnawaitedWrite> {
 public:
  Item(std::shared_ptr<ScriptedItem> script, bool writesUnawaited)
      : script_(std::move(script)), writesUnawaited_(writesUnawaited) {}
  ~Item() override { script_->release(); }

  HResult QueryInterface(const vel::Guid& id, void** result) override {
    if (id == IQuarnRealTimeUnawaitedWrite::kId && !writesUnawaited_) {
      *result = nullptr;
      return hresult::kNoInterface;
    }
    return ComObject::QueryInterface(id, result);
  }

  HResult write(const VarData* value) override { return queue(value, true); }
  HResult writeUnawaited(const VarData* value) override { return queue(value, false); }

  // As the real layer does, a full write buffer refuses the write.
  HResult queue(const VarData* value, bool answerAtOnce) {
    const auto state = script_->state();
    if (Failed(state->writeResult)) return state->writeResult;
    const uint32_t capacity = state->request.bufferSize;
    if (capacity >= kMinWriteBuffer && state->unsentWrites >= capacity) {
      ++state->refusedWrites;
      return hresult::kBufferFull;
    }
    state->writes.push_back(*value);
    ++state->unsentWrites;
    if (answerAtOnce) ++state->writesAnsweredAtOnce;
    return hresult::kOk;
  }

  HResult setRequest(const ItemRequest* request) override {
    const auto state = script_->state();
    if (Failed(state->requestResult)) return state->requestResult;
    if (request->mask & ItemRequest::BufferSize) state->request.bufferSize = request->bufferSize;
    if (request->mask & ItemRequest::Access) {
      state->request.access = request->access;
      if (request->access & ItemRequest::Deliver) ++state->deliveryRequests;
    }
    return hresult::kOk;
  }

  HResult getRequest(ItemRequest* request) override {
    if (request->mask & ItemRequest::Access) request->access = script_->state()->request.access;
    return hresult::kOk;
  }

  HResult getState(uint32_t* itemState, HResult* error, uint32_t*) override {
    const auto state = script_->state();
    *itemState = state->state;
    *error = state->error;
    return hresult::kOk;
  }

  HResult getBufferStatus(ItemBuffer buffer, BufferStatus* status) override {
    const auto state = script_->state();
    const auto readable = static_cast<uint32_t>(state->readBuffer.size());
    *status = {buffer == ItemBuffer::Read ? readable : state->unsentWrites,
               state->request.bufferSize};
    return state->bufferResult;
  }

  HResult read(uint32_t* present, VarData* value, uint64_t* quality, uint32_t* serverError,
               vel::AbsTime* timestamp, uint32_t*) override {
    const auto state = script_->state();
    if (Failed(state->readResult)) return state->readResult;
    const bool isStale =
        (state->request.access & ItemRequest::BufferedRead) && state->readBuffer.empty();
    if (!state->readBuffer.empty()) {
      state->current = state->readBuffer.front();
      state->readBuffer.pop_front();
    }
    *present = state->current.present;
    *value = state->current.value;
    *quality = state->current.quality;
    *serverError = state->current.serverError;
    *timestamp = state->current.timestamp;
    return isStale ? hresult::kNoNewValue : hresult::kOk;
  }

 private:
  const std::shared_ptr<ScriptedItem> script_;
  const bool writesUnawaited_;
};

class RealTime final : public ComObject<IQuarnRealTime> {
 public:
  explicit RealTime(ComPtr<IQuarnRealTimeReceiver3> receiver) : receiver_(std::move(receiver)) {
    ++network_.realTimeObjects;
  }
  ~RealTime() override { --network_.realTimeObjects; }

  HResult createItem(const char16_t* url, void* context, const ItemRequest* request,
                     IUnknown** item) override {
    if (Failed(network_.createResult)) return network_.createResult;
    ScriptedItem::State state;
    state.url = url;
    state.request = *request;
    const auto script = std::make_shared<ScriptedItem>(std::move(state), receiver_, context);
    {
      const std::lock_guard lock(network_.mutex);
      network_.newestItem = script;
    }
    std::thread([&] { network_.onCreate(*script); }).join();
    ComPtr<IQuarnRealTimeItem> made = MakeComObject<Item>(script, network_.writesUnawaited);
    *item = made.detach();
    return hresult::kOk;
  }

  HResult flush(uint32_t milliseconds) override {
    std::unique_lock lock(network_.mutex);
    network_.flushTimes.push_back(milliseconds);
    if (!network_.stallsFlushes || milliseconds == kNoWait) return network_.flushResult;
    network_.stopped.wait(lock, [&] { return network_.stops > earlierStops_; });
    return hresult::kAborted;
  }

 private:
  ScriptedNetwork& network_ = ScriptedNetwork::instance();
  const int earlierStops_ = network_.stops;
  const ComPtr<IQuarnRealTimeReceiver3> receiver_;
};

class Session final : public ComObject<IUnknown> {};

}  // namespace

Sample ValueAt(double value, int32_t seconds, uint64_t quality) {
  return {Present::Value | Present::Quality | Present::Timestamp, VarData(value), quality, 0,
          vel::AbsTime(seconds)};
}

Sample QualityOnly(uint64_t quality) { return {.present = Present::Quality, .quality = quality}; }

void ScriptedItem::acknowledge() {
  const std::lock_guard lock(notifying_);
  if (receiver_) receiver_->OnItemAcknowledged(context_, 0);
}

void ScriptedItem::changeState(uint32_t itemState, HResult error) {
  const std::lock_guard lock(notifying_);
  {
    const auto locked = state();
    locked->state = itemState;
    locked->error = error;
  }
  if (receiver_) receiver_->OnItemStateChanged(context_, itemState, error, 0);
}

void ScriptedItem::connect() {
  acknowledge();
  changeState(ItemState::Connected);
}

void ScriptedItem::notify(const Sample& sample) {
  const std::lock_guard lock(notifying_);
  if (const auto locked = state(); locked->request.access & ItemRequest::BufferedRead)
    locked->readBuffer.push_back(sample);
  else
    locked->current = sample;
  if (receiver_) {
    receiver_->OnDataUpdate(context_, sample.present, &sample.value, sample.quality,
                            sample.serverError, &sample.timestamp);
  }
}

void ScriptedItem::completeWrite(HResult result) {
  const std::lock_guard lock(notifying_);
  --state()->unsentWrites;
  if (receiver_) receiver_->OnWriteComplete(context_, 0, result);
}

void ScriptedItem::release() {
  state()->released = true;
  const std::lock_guard lock(notifying_);
  receiver_.reset();
}

ScriptedNetwork& ScriptedNetwork::instance() {
  static auto& network = *new ScriptedNetwork;
  return network;
}

void ScriptedNetwork::reset() {
  refusesSession = refusesRealTime = stallsFlushes = false;
  writesUnawaited = true;
  createResult = flushResult = hresult::kOk;
  onCreate = &ScriptedItem::connect;
  starts = stops = 0;
  const std::lock_guard lock(mutex);
  newestItem.reset();
  flushTimes.clear();
}

std::shared_ptr<ScriptedItem> ScriptedNetwork::lastItem() {
  const std::lock_guard lock(mutex);
  return newestItem;
}

std::vector<uint32_t> ScriptedNetwork::flushes() {
  const std::lock_guard lock(mutex);
  return flushTimes;
}

}  // namespace kq::test

using namespace kq;
using kq::test::ScriptedNetwork;

void StartQuarnSockets() { ++ScriptedNetwork::instance().starts; }

void StopQuarnSockets() {
  ScriptedNetwork& network = ScriptedNetwork::instance();
  const std::lock_guard lock(network.mutex);
  ++network.stops;
  network.stopped.notify_all();
}

bool NewQuarnSession(IUnknown** session) {
  if (ScriptedNetwork::instance().refusesSession) return false;
  *session = MakeComObject<test::Session>().detach();
  return true;
}

bool NewQuarnRealTime(uint32_t, IUnknown* receiver, IUnknown** object) {
  ComPtr<IQuarnRealTimeReceiver3> listener;
  if (Failed(Query(*receiver, listener)) || ScriptedNetwork::instance().refusesRealTime)
    return false;
  *object = MakeComObject<test::RealTime>(std::move(listener)).detach();
  return true;
}
