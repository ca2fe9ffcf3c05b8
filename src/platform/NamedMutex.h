#pragma once

#include <cstdint>

#include "platform/Wait.h"

// A named mutex is shared by all processes of the machine and exists while any of them has it open.
// A thread owns it and may take it again; the end of that thread or its process releases it.
namespace kq::platform {

struct MutexObject;
using MutexHandle = MutexObject*;

// Creates the mutex, unowned, or opens the one that has the name; null, with the last error set, on
// failure. `securityDescriptor` may be null. On Linux the home folder's permissions apply instead.
MutexHandle OpenNamedMutex(const char* name, const void* securityDescriptor);
void CloseNamedMutex(MutexHandle mutex) noexcept;

// Whether a mutex of that name can be opened. Creates nothing.
bool NamedMutexExists(const char* name);

// A mutex that its owner abandoned is acquired like any other.
WaitResult AcquireNamedMutex(MutexHandle mutex) noexcept;
WaitResult TryAcquireNamedMutex(MutexHandle mutex) noexcept;

// Does nothing on a thread that doesn't own the mutex.
void ReleaseNamedMutex(MutexHandle mutex) noexcept;

// Writes a self-relative security descriptor that grants every access to everyone, processes of low
// integrity included. A buffer that is too short is left as it is.
void WriteLowIntegrityDescriptor(void* buffer, uint32_t length) noexcept;

}  // namespace kq::platform
