#pragma once

#include <new>

#include "client/ExportFrame.h"
#include "interfaces/HResult.h"
#include "kq/vel/exception/Exception.h"

namespace kq::client {

// The frame of a configuration export. The database reports a lack of memory as a result, which
// would otherwise pass for an unexpected error.
template <class Body>
QRBError ConfigExport(Body body) noexcept {
  return Export([&] {
    try {
      body();
    } catch (const vel::Exception& error) {
      if (static_cast<HResult>(error.errorCode()) == hresult::kOutOfMemory) throw std::bad_alloc();
      throw;
    }
  });
}

}  // namespace kq::client
