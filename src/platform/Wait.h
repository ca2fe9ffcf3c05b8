#pragma once

#include <cstdint>

namespace kq::platform {

// The time-out that never passes.
inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;

enum class WaitResult {
  Signalled,
  TimedOut,
  Failed,  // The last error says why.
};

}  // namespace kq::platform
