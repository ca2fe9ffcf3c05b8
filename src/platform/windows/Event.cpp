#include "platform/Event.h"

#include <windows.h>

#include "platform/windows/WaitForObject.h"

namespace kq::platform {

EventHandle NewEvent(bool manualReset, bool initiallySet) noexcept {
  return static_cast<EventHandle>(CreateEventA(nullptr, manualReset, initiallySet, nullptr));
}

void CloseEvent(EventHandle event) noexcept { CloseHandle(event); }

void SignalEvent(EventHandle event) noexcept { SetEvent(event); }

void UnsignalEvent(EventHandle event) noexcept { ResetEvent(event); }

WaitResult WaitForEvent(EventHandle event, uint32_t milliseconds) noexcept {
  return WaitForObject(event, milliseconds);
}

}  // namespace kq::platform
