#pragma once

#include <cstdint>

namespace kq::platform {

inline constexpr uint32_t kPlatformId9x = 1;
inline constexpr uint32_t kPlatformIdNt = 2;

struct SystemVersion {
  uint32_t platformId;
  uint32_t major;
  uint32_t minor;
};

// Linux answers NT 10.0.
SystemVersion QuerySystemVersion() noexcept;

// Whether the terminal suite is installed; false on a system too old to be asked.
bool HasTerminalSuite() noexcept;

}  // namespace kq::platform
