#include "platform/NamedMutex.h"

#include <windows.h>

// This one needs the types of <windows.h>.
#include <sddl.h>

#include "platform/windows/WaitForObject.h"

namespace kq::platform {

MutexHandle OpenNamedMutex(const char* name, const void* securityDescriptor) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, const_cast<void*>(securityDescriptor), FALSE};
  return static_cast<MutexHandle>(
      CreateMutexA(securityDescriptor ? &attributes : nullptr, FALSE, name));
}

void CloseNamedMutex(MutexHandle mutex) noexcept { CloseHandle(mutex); }

bool NamedMutexExists(const char* name) {
  const HANDLE mutex = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name);
  if (mutex) CloseHandle(mutex);
  return mutex != nullptr;
}

WaitResult AcquireNamedMutex(MutexHandle mutex) noexcept { return WaitForObject(mutex, INFINITE); }

WaitResult TryAcquireNamedMutex(MutexHandle mutex) noexcept { return WaitForObject(mutex, 0); }

void ReleaseNamedMutex(MutexHandle mutex) noexcept { ReleaseMutex(mutex); }

void WriteLowIntegrityDescriptor(void* buffer, uint32_t length) noexcept {
  SECURITY_DESCRIPTOR absolute;
  InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&absolute, TRUE, nullptr, FALSE);

  // A system without integrity levels refuses the label, and needs none.
  PSECURITY_DESCRIPTOR labelled = nullptr;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorA("S:(ML;;NW;;;LW)", SDDL_REVISION_1,
                                                           &labelled, nullptr)) {
    PACL label = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    GetSecurityDescriptorSacl(labelled, &present, &label, &defaulted);
    SetSecurityDescriptorSacl(&absolute, TRUE, label, FALSE);
  }

  DWORD room = length;
  MakeSelfRelativeSD(&absolute, buffer, &room);
  LocalFree(labelled);
}

}  // namespace kq::platform
