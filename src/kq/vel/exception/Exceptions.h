#pragma once

#include <cstddef>
#include <cstdint>

#include "kq/vel/StringBase.h"
#include "kq/vel/exception/Exception.h"

namespace kq::vel {
inline namespace exception {

// A string literal as a template argument.
template <size_t kSize>
struct MessageLiteral {
  constexpr MessageLiteral(const char (&literal)[kSize]) {
    for (size_t i = 0; i < kSize; ++i) text[i] = literal[i];
  }
  char text[kSize]{};
};

// An exception whose code and message are those of its class.
template <uint32_t kCode, MessageLiteral kMessage, class Base = Exception>
class FixedException : public Base {
 public:
  const char* what() const noexcept override { return kMessage.text; }
  uint32_t errorCode() const noexcept override { return kCode; }
};

// A `Base` whose message goes on with ": " and a text.
template <class Base>
class DetailedException : public Base {
 public:
  explicit DetailedException(AnsiView text)
      : message_(AnsiString(Base::what(), AnsiView(": ")), text) {}

  const char* what() const noexcept override { return message_.c_str(); }

 protected:
  DetailedException() : message_(Base::what()) {}

 private:
  AnsiString message_;
};

// clang-format off
class BadGuidString         : public FixedException<0x8ABC7032, "Badly formatted Guid string."> {};
class BoundExceeded         : public FixedException<0x8ABC7007, "A request was made that would exceed the bounds"> {};
class BufferOverflow        : public FixedException<0x8ABC7017, "Buffer overflowed"> {};
class BufferUnderflow       : public FixedException<0x8ABC701A, "Buffer underflowed"> {};
class ClassNotFound         : public FixedException<0x8ABC7022, "Class not found"> {};
class DeserializationError  : public FixedException<0x8ABC7014, "Failed to deserialize"> {};
class DuplicateException    : public FixedException<0x8ABC7009, "The object already exists"> {};
class FileAlreadyExists     : public FixedException<0x8ABC701B, "File already exists"> {};
class FileReadFailed        : public FixedException<0x8ABC7012, "Read file operation failed"> {};
class FileWriteFailed       : public FixedException<0x8ABC7011, "Write file operation failed"> {};
class InitializationFailure : public FixedException<0x8ABC7010, "Initialization failed"> {};
class InvalidArgument       : public FixedException<0x8ABC700F, "Invalid argument(s)"> {};
class InvalidLocale         : public FixedException<0x8ABC7024, "Invalid locale"> {};
class InvalidOperation      : public FixedException<0x8ABC700E, "Invalid operation"> {};
class InvalidSequence       : public FixedException<0x8ABC7030, "Invalid UTF8 encoding sequence"> {};
class NonexistentException  : public FixedException<0x8ABC700A, "The object does not exist"> {};
class NotFound              : public FixedException<0x8ABC700A, "Not found"> {};
class ObjectAlreadyExists   : public FixedException<0x8ABC7009, "Object already exists"> {};
class OutOfRange            : public FixedException<0x8ABC7007, "Out of range"> {};
class ServiceFailure        : public FixedException<0x8ABC7006, "Unable to start service"> {};
class Timeout               : public FixedException<0x8ABC7003, "Operation timed out"> {};
class UnableToConvert       : public FixedException<0x8ABC7034, "Unable to convert."> {};
// clang-format on

using BoundExceeded2 = DetailedException<BoundExceeded>;
using ClassNotFound2 = DetailedException<ClassNotFound>;
using DuplicateException2 = DetailedException<DuplicateException>;
using InvalidArgument2 = DetailedException<InvalidArgument>;
using InvalidOperation2 = DetailedException<InvalidOperation>;
using NonexistentException2 = DetailedException<NonexistentException>;
using NotFound2 = DetailedException<NotFound>;
using OutOfRange2 = DetailedException<OutOfRange>;
using UnexpectedError = DetailedException<FixedException<kUnexpectedErrorCode, "Unexpected Error">>;

class AccessDenied : public DetailedException<FixedException<0x8ABC7019, "Access denied">> {
 public:
  explicit AccessDenied(WideView path) : DetailedException(AnsiString(path)) {}
};

// Without a text the message has no colon either.
class SyntaxError : public DetailedException<FixedException<0x8ABC7004, "SyntaxError">> {
 public:
  SyntaxError() = default;
  explicit SyntaxError(WideView text) {
    if (!text.empty()) DetailedException::operator=(DetailedException(AnsiString(text)));
  }
};

}  // namespace exception
}  // namespace kq::vel
