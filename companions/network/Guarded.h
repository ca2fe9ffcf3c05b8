#pragma once

#include <exception>
#include <new>

#include "interfaces/HResult.h"

namespace kq::net {

// The frame of a call into the network layer: the result of `body`, or of its exception.
template <class Body>
HResult Guarded(Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return hresult::kOutOfMemory;
  } catch (const std::exception&) {
    return hresult::kUnexpected;
  }
}

}  // namespace kq::net
