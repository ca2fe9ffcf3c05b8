#include "platform/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/Errors.h"

namespace kq::platform {

// A signal goes straight to a waiting thread and not through the flag, so that neither a reset nor
// a second signal that comes before the thread has woken can undo it.
struct EventObject {
  // Lives on the waiting thread's stack, and is in the queue until it is released or gives up.
  struct Waiter {
    std::condition_variable wake;
    bool released = false;
    Waiter* next = nullptr;
  };

  EventObject(bool manual, bool set) : manualReset(manual), signalled(set) {}

  // The link that points at `waiter`; for null, the end of the queue.
  Waiter*& linkTo(const Waiter* waiter) {
    Waiter** link = &first;
    while (*link != waiter) link = &(*link)->next;
    return *link;
  }

  void releaseFirst() {
    Waiter* waiter = first;
    first = waiter->next;
    waiter->released = true;
    waiter->wake.notify_one();
  }

  const bool manualReset;
  std::mutex mutex;  // Guards the rest, and the waiters.
  bool signalled;
  Waiter* first = nullptr;
};

EventHandle NewEvent(bool manualReset, bool initiallySet) noexcept {
  auto* event = new (std::nothrow) EventObject(manualReset, initiallySet);
  if (!event) SetLastError(kErrorNotEnoughMemory);
  return event;
}

void CloseEvent(EventHandle event) noexcept { delete event; }

void SignalEvent(EventHandle event) noexcept {
  const std::lock_guard lock(event->mutex);
  if (event->first && !event->manualReset) {
    event->releaseFirst();
    return;
  }
  event->signalled = true;
  while (event->first) event->releaseFirst();
}

void UnsignalEvent(EventHandle event) noexcept {
  const std::lock_guard lock(event->mutex);
  event->signalled = false;
}

WaitResult WaitForEvent(EventHandle event, uint32_t milliseconds) noexcept {
  std::unique_lock lock(event->mutex);
  if (event->signalled) {
    event->signalled = event->manualReset;
    return WaitResult::Signalled;
  }
  if (milliseconds == 0) return WaitResult::TimedOut;

  EventObject::Waiter waiter;
  event->linkTo(nullptr) = &waiter;
  const auto released = [&] { return waiter.released; };
  if (milliseconds == kWaitForever) {
    waiter.wake.wait(lock, released);
  } else if (!waiter.wake.wait_for(lock, std::chrono::milliseconds(milliseconds), released)) {
    event->linkTo(&waiter) = waiter.next;
    return WaitResult::TimedOut;
  }
  return WaitResult::Signalled;
}

}  // namespace kq::platform
