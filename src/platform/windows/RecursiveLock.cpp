#include "platform/RecursiveLock.h"

#include <new>

#include <windows.h>

namespace kq::platform {

struct RecursiveLock::State : CRITICAL_SECTION {};

inline RecursiveLock::State& RecursiveLock::state() const noexcept {
  static_assert(sizeof(State) <= sizeof storage_);
  return *std::launder(reinterpret_cast<State*>(storage_));
}

// The record for debuggers would cost every data handle an allocation and a process-wide lock.
RecursiveLock::RecursiveLock() noexcept {
  InitializeCriticalSectionEx(new (storage_) State, 0, CRITICAL_SECTION_NO_DEBUG_INFO);
}

RecursiveLock::~RecursiveLock() { DeleteCriticalSection(&state()); }

void RecursiveLock::lock() noexcept { EnterCriticalSection(&state()); }

bool RecursiveLock::tryLock() noexcept { return TryEnterCriticalSection(&state()); }

void RecursiveLock::unlock() noexcept { LeaveCriticalSection(&state()); }

// The field has the type of a handle but holds the thread's id.
bool RecursiveLock::isOwnedByCurrentThread() const noexcept {
  return HandleToULong(state().OwningThread) == GetCurrentThreadId();
}

}  // namespace kq::platform
