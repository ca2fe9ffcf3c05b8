#pragma once

#include <stdexcept>

#include "hoskel.h"

namespace kq::bench {

// Throws the description of a failed call. A warning passes.
inline void Must(QRBError result) {
  if (result < 0) throw std::runtime_error(QRBGetErrorDescription(result));
}

}  // namespace kq::bench
