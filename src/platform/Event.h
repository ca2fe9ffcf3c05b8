#pragma once

#include <cstdint>

#include "platform/Wait.h"

namespace kq::platform {

struct EventObject;
using EventHandle = EventObject*;

// An unnamed event; null, with the last error set, on failure.
EventHandle NewEvent(bool manualReset, bool initiallySet) noexcept;
void CloseEvent(EventHandle event) noexcept;

// A manual event releases every waiter and stays set. An automatic one releases one waiter, or
// stays set until one comes.
void SignalEvent(EventHandle event) noexcept;
void UnsignalEvent(EventHandle event) noexcept;

// Setting the system's clock has no effect on the time-out.
WaitResult WaitForEvent(EventHandle event, uint32_t milliseconds) noexcept;

}  // namespace kq::platform
