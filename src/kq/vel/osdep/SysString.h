#pragma once

#include <memory>

#include "platform/Memory.h"

namespace kq::vel::osdep {

// Frees a COM string that another module allocated. Accepts null.
inline void FreeSysString(char16_t* text) noexcept { platform::FreeComString(text); }

struct SysStringDeleter {
  void operator()(char16_t* text) const noexcept { FreeSysString(text); }
};

// Owns a COM string.
using SysString = std::unique_ptr<char16_t, SysStringDeleter>;

}  // namespace kq::vel::osdep
