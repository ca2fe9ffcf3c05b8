/*
 * Gives a mutex of the platform a class, so that processes can share a lock by name. The
 * constructor combines the two helpers below, one for the name and one for the access rights, and
 * throws if no handle results. After that, locking works on the handle alone.
 */
#include "kq/vel/osdep/Mutex.h"

#include <cstddef>

#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/OSVersion.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kCreationFailed{"Mutex", 55};
constexpr ThrowSite kLockFailed{"Mutex", 68};
constexpr ThrowSite kTryLockFailed{"Mutex", 82};

struct LowIntegrityDescriptor {
  LowIntegrityDescriptor() { BuildLowIntegritySecurityDescriptor(bytes, sizeof bytes); }

  alignas(void*) std::byte bytes[4096]{};
};

}  // namespace

Mutex::Mutex(const WideString& name) {
  // The 9x platform has no security, and GlobalObjectName adds no prefix there.
  const LowIntegrityDescriptor descriptor;
  const AnsiString globalName(GlobalObjectName(name));
  handle_ = platform::OpenNamedMutex(globalName.c_str(),
                                     GetPlatform() == kPlatformNT ? descriptor.bytes : nullptr);
  if (!handle_) throw WithLocation(WinError(), kCreationFailed);
}

void Mutex::lock() {
  // A result other than Failed counts as ownership, so the caller must unlock.
  if (platform::AcquireNamedMutex(handle_) == platform::WaitResult::Failed)
    throw WithLocation(WinError(), kLockFailed);
}

bool Mutex::tryLock() {
  const platform::WaitResult result = platform::TryAcquireNamedMutex(handle_);
  if (result == platform::WaitResult::Failed) throw WithLocation(WinError(), kTryLockFailed);
  // A result that is neither Failed nor Signalled gives false, not an exception.
  return result == platform::WaitResult::Signalled;
}

WideString GlobalObjectName(const WideString& name) {
  return IsTerminalServices() ? u"Global\\" + name : name;
}

void* BuildLowIntegritySecurityDescriptor(void* buffer, uint32_t length) {
  platform::WriteLowIntegrityDescriptor(buffer, length);
  return buffer;
}

const void* LowIntegritySecurityDescriptor() {
  // Built at the first call, by one thread only, and static, so the pointer stays valid after the
  // return.
  static const LowIntegrityDescriptor descriptor;
  return descriptor.bytes;
}

}  // namespace kq::vel::osdep
