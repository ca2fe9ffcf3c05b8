#pragma once

#include <cstdint>

#include <windows.h>

#include "platform/Wait.h"

namespace kq::platform {

// An abandoned mutex counts as signalled: the caller owns it now.
inline WaitResult WaitForObject(HANDLE object, uint32_t milliseconds) noexcept {
  switch (WaitForSingleObject(object, milliseconds)) {
    case WAIT_TIMEOUT:
      return WaitResult::TimedOut;
    case WAIT_FAILED:
      return WaitResult::Failed;
    default:
      return WaitResult::Signalled;
  }
}

}  // namespace kq::platform
