#include "platform/Environment.h"

#include <cstdlib>

#include "platform/posix/Home.h"

namespace kq::platform {

std::optional<std::string> EnvironmentValue(const char* name) {
  if (const char* value = std::getenv(name)) return value;
  return std::nullopt;
}

std::optional<std::string> MachineStateFolder() { return Home(); }

bool SetEnvironmentValue(const char* name, const char* value) noexcept {
  return (value ? setenv(name, value, 1) : unsetenv(name)) == 0;
}

}  // namespace kq::platform
