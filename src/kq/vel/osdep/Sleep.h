#pragma once

#include <cstdint>

#include "platform/Thread.h"

namespace kq::vel::osdep {

inline void Sleep(uint32_t milliseconds) noexcept { platform::SleepFor(milliseconds); }

}  // namespace kq::vel::osdep
