/*
 * Turns what the engine sends about one item into samples that a program can read and into calls
 * on its receiver. `onUpdate` and `onStatus` put the new sample into `current_` and, for a
 * buffered reader, into `buffer_`, then announce it; `read` hands it out on any thread. The
 * receiver is called through `notify`, which gives up the mutex first, so a method with more to do
 * must lock again. `silence` ends those calls and waits out one that another thread is running.
 */
#include "network/realtime/Channel.h"

#include <algorithm>

#include "network/wire/Codec.h"
#include "quarn/hxstatic/DataQuality.h"

namespace kq::net {
namespace {

using wire::Fault;

// What an item is stays as it was made.
constexpr uint16_t kFixedAccess = ItemRequest::Write | ItemRequest::BufferedRead;

Sample SampleOf(const wire::Update& update) {
  uint32_t present = Present::Quality | Present::Timestamp | Present::ServerError;
  // An update with neither bytes nor a decoded value leaves the value flag off: it tells only
  // quality and time.
  if (!update.value.empty() || update.decoded) present |= Present::Value;
  VarData value = update.decoded ? *update.decoded : wire::ReceivedValue(update.value);
  return {present, std::move(value), update.quality, 0, update.timestamp};
}

// It has no value, so that an old one can't pass for a live one. It keeps the time of the last,
// because readers order by time, and this machine's clock is not the engine's.
Sample FailureAfter(const Sample& last, Fault fault) {
  return {Present::Quality | Present::ServerError | (last.present & Present::Timestamp), VarData(),
          wire::QualityOf(fault), static_cast<uint32_t>(wire::ResultOf(fault)), last.timestamp};
}

}  // namespace

Channel::Channel(wire::ItemId id, vel::WideString url, const ItemRequest& request,
                 ComPtr<IQuarnRealTimeReceiver3> receiver, void* context)
    : id_(id),
      url_(std::move(url)),
      writes_((request.access & ItemRequest::Write) != 0),
      buffersReads_((request.access & ItemRequest::BufferedRead) != 0),
      context_(context),
      access_(request.access),
      bufferSize_(request.bufferSize),
      receiver_(std::move(receiver)) {}

void Channel::getRequest(ItemRequest& request) const {
  const Lock lock(mutex_);
  if (request.mask & ItemRequest::Access) request.access = access_;
  if (request.mask & ItemRequest::BufferSize) request.bufferSize = bufferSize_;
}

HResult Channel::setRequest(const ItemRequest& request,
                            const std::function<void(const wire::SetDelivery&)>& tell) {
  const Lock lock(mutex_);
  if (request.mask & ItemRequest::Access) {
    // The exclusive or leaves the bits that change. If one of them is fixed, the request is
    // refused before anything is touched.
    if ((request.access ^ access_) & kFixedAccess) return hresult::kInvalidArgument;
    const bool deliver = (request.access & ItemRequest::Deliver) != 0;
    // The epoch rises only when delivery goes from off to on. Turned off at epoch 3 and on again,
    // it becomes 4, and `onUpdate` drops updates still under way for 3. `tell` runs before the
    // fields are set, so an exception from it leaves them as they were.
    const wire::Epoch epoch = epoch_ + (deliver && !delivers() ? 1 : 0);
    tell({id_, deliver, epoch});
    access_ = request.access;
    epoch_ = epoch;
  }
  if (request.mask & ItemRequest::BufferSize) {
    bufferSize_ = request.bufferSize;
    dropOverflow();
  }
  return hresult::kOk;
}

std::optional<Fault> Channel::fault() const {
  const Lock lock(mutex_);
  return fault_;
}

std::optional<BufferStatus> Channel::readBufferStatus() const {
  if (!buffersReads_) return std::nullopt;
  const Lock lock(mutex_);
  return BufferStatus{static_cast<uint32_t>(buffer_.size()), bufferSize_};
}

HResult Channel::read(Sample& sample) {
  const Lock lock(mutex_);
  if (!buffersReads_) {
    sample = current_;
    return hresult::kOk;
  }
  if (buffer_.empty()) {
    sample = lastTaken_;
    return hresult::kNoNewValue;
  }
  sample = lastTaken_ = std::move(buffer_.front());
  buffer_.pop_front();
  // The mark goes on the copy handed out and not on `lastTaken_`, so it isn't repeated by a later
  // read that finds no new value.
  if (std::exchange(overflowed_, false)) sample.quality |= DataQuality::ClientReadBufferOverflowed;
  return hresult::kOk;
}

void Channel::silence() {
  ComPtr<IQuarnRealTimeReceiver3> receiver;  // Released after the lock.
  Lock lock(mutex_);
  silenced_ = true;
  // A receiver may call this from inside its own notification. Waiting would then never end, and
  // the pointer is kept because the running call goes through it.
  if (notifyingThread_ == std::this_thread::get_id()) return;
  notified_.wait(lock, [&] { return notifyingThread_.load() == std::thread::id(); });
  receiver = std::move(receiver_);
}

wire::Open Channel::openMessage() const {
  const Lock lock(mutex_);
  return {id_, writes_, delivers(), epoch_, url_};
}

void Channel::onUpdate(const wire::Update& update) {
  Sample sample = SampleOf(update);
  Lock lock(mutex_);
  if (!delivers() || update.epoch != epoch_) return;
  store(std::move(sample));
  // The value that comes ahead of a good status is readable at once, but is announced after it.
  announcementOwed_ = fault_ != Fault::None;
  if (!announcementOwed_) announce(lock);
}

void Channel::onStatus(Fault fault) {
  Lock lock(mutex_);
  // Further attempts to reach a lost engine fail in various ways, none of them news.
  if (fault_ == fault || (fault_ && IsOutOfReach(*fault_) && IsOutOfReach(fault))) return;
  const bool announcementOwed = std::exchange(announcementOwed_, false);

  if (fault == Fault::None) {
    fault_ = fault;
    notify(lock, [&] { receiver_->OnItemAcknowledged(context_, 0); });
    lock.lock();
    notify(lock,
           [&] { receiver_->OnItemStateChanged(context_, ItemState::Connected, hresult::kOk, 0); });
    if (!announcementOwed) return;
    lock.lock();
    announce(lock);
  } else {
    store(FailureAfter(current_, fault));
    fault_ = fault;
    announce(lock);
    lock.lock();
    notify(lock,
           [&] { receiver_->OnItemStateChanged(context_, ItemState::Failed, ResultOf(fault), 0); });
  }
}

void Channel::onWritesDone(uint64_t count, HResult result) {
  Lock lock(mutex_);
  if (!(access_ & ItemRequest::WriteCompletion)) return;
  for (; count > 0; --count) {
    notify(lock, [&] { receiver_->OnWriteComplete(context_, 0, result); });
    lock.lock();
  }
}

void Channel::onDeliveryOn() {
  Lock lock(mutex_);
  if (fault_.value_or(Fault::None) != Fault::None) announce(lock);
}

void Channel::store(Sample sample) {
  if (buffersReads_) {
    buffer_.push_back(sample);
    dropOverflow();
  }
  current_ = std::move(sample);
}

void Channel::dropOverflow() {
  // A size of 0 still keeps one sample. With a size of 3, a fourth sample pushes out the oldest,
  // and the next read carries the overflow mark.
  while (buffer_.size() > std::max(bufferSize_, 1U)) {
    buffer_.pop_front();
    overflowed_ = true;
  }
}

void Channel::announce(Lock& lock) {
  if (!delivers()) return lock.unlock();
  notify(lock, [&] {
    receiver_->OnDataUpdate(context_, current_.present, &current_.value, current_.quality,
                            current_.serverError, &current_.timestamp);
  });
}

template <class Call>
void Channel::notify(Lock& lock, Call call) {
  lock.unlock();
  // The thread is named before `silenced_` is read, while `silence` sets `silenced_` before it
  // reads the thread. So at least one side sees the other: either the call is skipped or `silence`
  // waits for it.
  notifyingThread_ = std::this_thread::get_id();
  if (!silenced_) call();
  notifyingThread_ = std::thread::id();
  if (!silenced_) return;
  // With the lock taken, the waiter is either asleep or yet to test its condition. Without it the
  // wake-up could fall between the two and be lost.
  lock.lock();
  notified_.notify_all();
  lock.unlock();
}

}  // namespace kq::net
