#include "platform/SystemVersion.h"

namespace kq::platform {

SystemVersion QuerySystemVersion() noexcept {
  return {.platformId = kPlatformIdNt, .major = 10, .minor = 0};
}

bool HasTerminalSuite() noexcept { return true; }

}  // namespace kq::platform
