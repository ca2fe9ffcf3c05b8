#pragma once

#include <cstdint>
#include <utility>

#include "kq/vel/StringBase.h"
#include "kq/vel/exception/Exception.h"

namespace kq::dorvik::config {

class ConfigurationException : public vel::Exception {
 public:
  static constexpr uint32_t kErrorCode = 42;

  ConfigurationException(vel::AnsiString message, uint32_t code)
      : message_(std::move(message)), code_(code) {}

  const char* what() const noexcept override { return message_.c_str(); }
  uint32_t errorCode() const noexcept override { return kErrorCode; }
  virtual uint32_t storedCode() const noexcept { return code_; }

 private:
  vel::AnsiString message_;
  uint32_t code_;
};

}  // namespace kq::dorvik::config
