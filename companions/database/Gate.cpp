/*
 * Adds a count of entries to a platform mutex, so that the thread that holds it can enter again
 * without waiting. Ownership is told by comparing the stored thread id with the caller's: the
 * first entry acquires the mutex, and the leave that brings the count back to 0 releases it.
 */
#include "database/Gate.h"

#include <string>

#include "database/Errors.h"
#include "kq/vel/osdep/CodePage.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Thread.h"

namespace kq::database {

Gate::Gate(const vel::WideString& path) : mutex_(platform::OpenFairMutex(path.c_str())) {
  if (mutex_) return;
  const vel::osdep::WinError reason;
  throw Error(hresult::kDatabaseIoFailure, vel::osdep::WideToAnsi(path) + ": " + reason.what());
}

bool Gate::enter(uint32_t milliseconds) {
  if (depth() == 0) {
    const platform::WaitResult result = platform::AcquireFairMutex(mutex_, milliseconds);
    if (result == platform::WaitResult::Failed) throw WithLocation(vel::osdep::WinError());
    if (result == platform::WaitResult::TimedOut) return false;
    owner_ = platform::CurrentThreadId();
    depth_ = 0;
  }
  ++depth_;
  return true;
}

// owner_ may change while this runs, but no other thread can set it to the caller's id. So depth_
// is read only by the thread that may change it.
uint32_t Gate::depth() const noexcept { return owner_ == platform::CurrentThreadId() ? depth_ : 0; }

void Gate::leave() noexcept {
  if (--depth_ != 0) return;
  // Cleared while the mutex is still held. After the release, this store could wipe out the id of
  // the next owner.
  owner_ = kNobody;
  platform::ReleaseFairMutex(mutex_);
}

}  // namespace kq::database
