#pragma once

#include <cstdint>

#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::dorvik {

class Exception : public vel::Exception {};

// A monad class has refused the attributes.
class BadAttribute
    : public vel::DetailedException<vel::FixedException<
          0x435, "Invalid attributes were supplied to a Monad or Monad class", Exception>> {
 public:
  BadAttribute(const vel::Vector<vel::WideString>& path, const vel::WideString& message);

  // The keys that lead to the offending value, the outermost first.
  const vel::Vector<vel::WideString>& path() const { return path_; }
  const vel::WideString& message() const { return message_; }

 private:
  vel::Vector<vel::WideString> path_;
  vel::WideString message_;
};

namespace dorcfg {

// Stands for an exception whose class may belong to a plug-in that is about to be unloaded.
class VELExceptionCopy : public vel::Exception {
 public:
  explicit VELExceptionCopy(const vel::Exception& error)
      : vel::Exception(error), code_(error.errorCode()) {}

  uint32_t errorCode() const noexcept override { return code_; }

 private:
  uint32_t code_;
};

}  // namespace dorcfg

namespace config::qcs {

class QCSMonadClassNotFound
    : public vel::DetailedException<vel::FixedException<0x8ABC8002, "Not Found: QCS monad class">> {
 public:
  explicit QCSMonadClassNotFound(const vel::WideString& className)
      : DetailedException(vel::AnsiString(className)) {}
};

}  // namespace config::qcs
}  // namespace kq::dorvik
