#pragma once

#include <new>
#include <type_traits>

#include "client/CallbackThread.h"
#include "client/Errors.h"
#include "client/Library.h"
#include "hoskel.h"

// The frames around the bodies of the exports. A body returns nothing, or a QRBError.
namespace kq::client {

// Turns whatever the body throws into a code. On its own, it is for an export that calls
// InitLibrary later than first.
template <class Body>
QRBError Guarded(Body body) noexcept {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return QRBSuccess;
    } else {
      return body();
    }
  } catch (QRBError error) {
    return error;
  } catch (int code) {
    return static_cast<QRBError>(code);
  } catch (const std::bad_alloc&) {
    return QRBErrorOutOfMemory;
  } catch (...) {
    return QRBErrorUnexpected;
  }
}

template <class Body>
QRBError Export(Body body) noexcept {
  return Guarded([&] {
    InitLibrary();
    return body();
  });
}

// For an export that a callback must not call.
template <class Body>
QRBError BlockingExport(Body body) noexcept {
  return Export([&] {
    Require(!IsInCallback(), QRBErrorInCallback);
    return body();
  });
}

}  // namespace kq::client
