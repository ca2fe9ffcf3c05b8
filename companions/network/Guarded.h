#pragma once

#include <new>

#include "interfaces/HResult.h"

namespace kq::net {

// The frame of a call into the network layer: the result of `body`, or that of whatever it throws.
template <class Body>
HResult GuardedHResult(Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return hresult::kOutOfMemory;
  } catch (...) {
    return hresult::kUnexpected;
  }
}

}  // namespace kq::net
