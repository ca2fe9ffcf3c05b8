#pragma once

#include <cerrno>
#include <cstdint>

#include "platform/Errors.h"

namespace kq::platform {

// The Windows error that comes closest to an `errno` value.
uint32_t ErrorFromErrno(int number = errno) noexcept;

// Both set the thread's last error and return false, for a failing call to return in turn.
inline bool Fail(uint32_t error) noexcept {
  SetLastError(error);
  return false;
}
inline bool FailWithErrno(int number = errno) noexcept { return Fail(ErrorFromErrno(number)); }

}  // namespace kq::platform
