#pragma once

#include <cstdint>

#include "kq/vel/StringBase.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::vel::osdep {

// A failure that the operating system reported, with its number for it.
class OSException : public Exception {
 public:
  OSException();
  OSException(AnsiView message, uint32_t osError) : message_(message), osError_(osError) {}

  const char* what() const noexcept override { return message_.c_str(); }
  uint32_t errorCode() const noexcept override;
  virtual uint32_t osErrorCode() const noexcept { return osError_; }

 private:
  AnsiString message_;
  uint32_t osError_;
};

// A Windows error number (see platform/Errors.h), by default with the system's text for it.
class WinError : public OSException {
 public:
  // Takes the thread's last error, so construct it straight after the call that failed.
  WinError();
  explicit WinError(uint32_t osError);
  WinError(AnsiView message, uint32_t osError) : OSException(message, osError) {}

  uint32_t errorCode() const noexcept override;
};

// An `errno` value, by default with the runtime library's text for it.
class PosixError : public OSException {
 public:
  // Takes `errno`, so construct it straight after the call that failed.
  PosixError();
  PosixError(AnsiView message, uint32_t osError) : OSException(message, osError) {}

  uint32_t errorCode() const noexcept override;

 private:
  explicit PosixError(int number);
};

class NotResolvedException
    : public FixedException<kUnspecifiedErrorCode,
                            "Not able to resolve the network name or address"> {};

}  // namespace kq::vel::osdep
