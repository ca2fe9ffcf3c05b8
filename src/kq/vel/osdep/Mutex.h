#pragma once

#include <cstdint>

#include "kq/vel/Noncopyable.h"
#include "kq/vel/StringBase.h"
#include "platform/NamedMutex.h"

namespace kq::vel::osdep {

// A lock that all processes of the machine share by name, across sessions and integrity levels. It
// exists while any of them has it open. The owning thread may take it again; when that thread ends
// without unlocking, the next one gets it. Failures are WinError.
class Mutex : Noncopyable {
 public:
  // Creates the mutex, unowned, or opens the one that has the name.
  explicit Mutex(const WideString& name);
  ~Mutex() { platform::CloseNamedMutex(handle_); }

  void lock();
  bool tryLock();
  void unlock() noexcept { platform::ReleaseNamedMutex(handle_); }

 private:
  platform::MutexHandle handle_;
};

// The name under which every session of the machine sees the same kernel object.
WideString GlobalObjectName(const WideString& name);

// Writes a self-relative security descriptor that admits everyone, processes of low integrity too,
// and returns `buffer`.
void* BuildLowIntegritySecurityDescriptor(void* buffer, uint32_t length);

// The same descriptor, built once.
const void* LowIntegritySecurityDescriptor();

}  // namespace kq::vel::osdep
