#pragma once

#include <cstdint>

#include "platform/Wait.h"

// A mutex for all processes of the machine, whose waiters take turns. A thread owns it, must not
// take it twice, and releases it at the latest by dying. Failures set the last error.
namespace kq::platform {

struct FairMutexObject;
using FairMutexHandle = FairMutexObject*;

// The mutex is known by a path in a folder that exists; on Linux it lives in that file. Null on
// failure.
FairMutexHandle OpenFairMutex(const char16_t* path);

// No thread may own the mutex through this handle.
void CloseFairMutex(FairMutexHandle mutex) noexcept;

WaitResult AcquireFairMutex(FairMutexHandle mutex, uint32_t milliseconds) noexcept;
void ReleaseFairMutex(FairMutexHandle mutex) noexcept;

}  // namespace kq::platform
