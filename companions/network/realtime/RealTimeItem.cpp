/*
 * Carries out a client's calls on one item by passing them on: requests, state and reads go to the
 * channel, writes to the link's outbox. Construction registers the item with both outbox and link,
 * and destruction removes it from the link. Whether it can write is settled at construction, by
 * what the channel says then.
 */
#include "network/realtime/RealTimeItem.h"

#include "network/Guarded.h"

namespace kq::net {
namespace {

// T is deduced from `out` alone, so the value converts to whatever the caller's pointer needs.
template <class T>
void StoreIfWanted(T* out, std::type_identity_t<T> value) {
  if (out) *out = std::move(value);
}

uint32_t StateOf(std::optional<wire::Fault> fault) {
  if (!fault) return ItemState::Connecting;
  return fault == wire::Fault::None ? ItemState::Connected : ItemState::Failed;
}

}  // namespace

// The members are initialized in the order of their declaration, so `writer_` can use `channel_`;
// the parameter has been moved from by then.
RealTimeItem::RealTimeItem(std::shared_ptr<Network> network, Link& link,
                           std::shared_ptr<Channel> channel, uint32_t bufferSize)
    : network_(std::move(network)),
      link_(link),
      channel_(std::move(channel)),
      writer_(channel_->writes() ? &link_.outbox().setWriter(channel_->id(), bufferSize)
                                 : nullptr) {
  // Added after the writer is set up, because the outbox ignores faults reported for an item that
  // isn't a writer yet.
  link_.add(channel_);
}

RealTimeItem::~RealTimeItem() {
  // Stands outside the guard, so it happens even if the removal fails, which a destructor can't
  // report.
  channel_->silence();
  GuardedHResult([&] {
    link_.remove(channel_->id());
    return hresult::kOk;
  });
}

HResult RealTimeItem::write(const VarData* value) { return queue(value, true); }

HResult RealTimeItem::writeUnawaited(const VarData* value) { return queue(value, false); }

HResult RealTimeItem::queue(const VarData* value, bool answerAtOnce) {
  if (!value) return hresult::kInvalidPointer;
  if (!writer_) return hresult::kReadOnlyItem;
  return GuardedHResult([&] { return link_.outbox().write(*writer_, *value, answerAtOnce); });
}

HResult RealTimeItem::setRequest(const ItemRequest* request) {
  if (!request) return hresult::kInvalidPointer;
  return GuardedHResult([&] {
    const HResult result = channel_->setRequest(
        *request, [&](const wire::SetDelivery& change) { link_.setDelivery(change); });
    // Only an accepted request that names a size touches the buffer. Without BufferSize in the
    // mask a buffer of 50 stays, whereas createItem would take the size as 0.
    if (Succeeded(result) && channel_->writes() && (request->mask & ItemRequest::BufferSize))
      link_.outbox().setWriter(channel_->id(), request->bufferSize);
    return result;
  });
}

HResult RealTimeItem::getRequest(ItemRequest* request) {
  if (!request) return hresult::kInvalidPointer;
  channel_->getRequest(*request);
  return hresult::kOk;
}

HResult RealTimeItem::getState(uint32_t* state, HResult* error, uint32_t*) {
  // Read once, so that state and error agree. With no fault known yet, the state is Connecting and
  // the error is that of Fault::None.
  const std::optional<wire::Fault> fault = channel_->fault();
  StoreIfWanted(state, StateOf(fault));
  StoreIfWanted(error, ResultOf(fault.value_or(wire::Fault::None)));
  return hresult::kOk;
}

HResult RealTimeItem::getBufferStatus(ItemBuffer buffer, BufferStatus* status) {
  if (!status) return hresult::kInvalidPointer;
  const std::optional<BufferStatus> found = buffer == ItemBuffer::Read
                                                ? channel_->readBufferStatus()
                                                : link_.outbox().bufferStatus(channel_->id());
  *status = found.value_or(BufferStatus{});
  return found ? hresult::kOk : hresult::kNotFound;
}

HResult RealTimeItem::read(uint32_t* present, VarData* value, uint64_t* quality,
                           uint32_t* serverError, vel::AbsTime* timestamp, uint32_t*) {
  Sample sample;
  const HResult result = channel_->read(sample);
  // Stored even when the read failed; the result tells the caller whether to use them.
  StoreIfWanted(present, sample.present);
  StoreIfWanted(value, std::move(sample.value));
  StoreIfWanted(quality, sample.quality);
  StoreIfWanted(serverError, sample.serverError);
  StoreIfWanted(timestamp, sample.timestamp);
  return result;
}

}  // namespace kq::net
