#include "platform/Environment.h"

#include <windows.h>

namespace kq::platform {

std::optional<std::string> EnvironmentValue(const char* name) {
  std::string value;
  for (;;) {
    // An empty value and a missing one both give 0.
    SetLastError(ERROR_SUCCESS);
    const DWORD size =
        GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size() + 1));
    if (size == 0 && GetLastError() != ERROR_SUCCESS) return std::nullopt;
    const bool complete = size <= value.size();
    value.resize(size);
    if (complete) return value;
  }
}

// The registry and the kernel's objects hold it.
std::optional<std::string> MachineStateFolder() { return std::nullopt; }

bool SetEnvironmentValue(const char* name, const char* value) noexcept {
  return SetEnvironmentVariableA(name, value) ||
         (!value && GetLastError() == ERROR_ENVVAR_NOT_FOUND);
}

}  // namespace kq::platform
