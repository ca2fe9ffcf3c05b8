#pragma once

#include <cstdint>

#include "hoskel.h"
#include "interfaces/HResult.h"

// Within the client a failure is thrown as its code: `throw QRBErrorDataEmpty;`.
namespace kq::client {

// Throws `error` unless the condition holds.
inline void Require(bool condition, QRBError error = QRBErrorInvalidArgument) {
  if (!condition) throw error;
}

// QRBSuccess for any success, QRBErrorUnexpected for a failure that has no code of its own.
QRBError HResultToQRBError(HResult result) noexcept;

inline void ThrowIfFailed(HResult result) {
  if (Failed(result)) throw HResultToQRBError(result);
}

QRBConnectionStatus ItemStateToStatus(uint32_t state) noexcept;

// Empty for a code that is no error.
const char* ErrorMessage(int32_t code) noexcept;

}  // namespace kq::client
