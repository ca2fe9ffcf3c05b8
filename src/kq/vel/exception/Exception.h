#pragma once

#include <concepts>
#include <cstdint>
#include <exception>

// The namespace is inline so that code within kq::vel can name the classes directly.
namespace kq::vel {
inline namespace exception {

// Where an exception is thrown. Reports and logs identify a check by it, so the checks that are
// known by a fixed name and line keep theirs in a constant.
struct ThrowSite {
  const char* file;  // A static string.
  uint32_t line;

  // As a default argument, the place of the call.
  static constexpr ThrowSite here(const char* file = __builtin_FILE(),
                                  uint32_t line = __builtin_LINE()) {
    return {file, line};
  }
};

inline constexpr uint32_t kUnspecifiedErrorCode = 0xFFFFFFFF;
inline constexpr uint32_t kUnexpectedErrorCode = 0x80004005;
inline constexpr uint32_t kOutOfMemoryCode = 2;

// The base of the library's exceptions. Classes share codes, so tell them apart by type.
class Exception : public std::exception {
 public:
  const char* what() const noexcept override { return "unspecified exception"; }
  virtual uint32_t errorCode() const noexcept { return kUnspecifiedErrorCode; }

  // 0 and null when the exception was thrown without a location.
  uint32_t line() const noexcept { return line_; }
  const char* file() const noexcept { return file_; }

  void setLine(uint32_t line) noexcept { line_ = line; }
  void setFile(const char* file) noexcept { file_ = file; }

 private:
  uint32_t line_ = 0;
  const char* file_ = nullptr;
};

// Stamps an exception with its throw site: `throw WithLocation(NotFound());`.
template <std::derived_from<Exception> E>
[[nodiscard]] E WithLocation(E error, const char* file, uint32_t line) {
  error.setFile(file);
  error.setLine(line);
  return error;
}

template <std::derived_from<Exception> E>
[[nodiscard]] E WithLocation(E error, ThrowSite site = ThrowSite::here()) {
  error.setFile(site.file);
  error.setLine(site.line);
  return error;
}

// The code of any caught exception, also of one that isn't the library's own.
uint32_t GetErrorCode(const std::exception& error) noexcept;

// `text`, or "???" in place of null.
constexpr const char* Printable(const char* text) noexcept { return text ? text : "???"; }

// Throws OutOfRange. Out of line, so that the checks in inline code stay small.
[[noreturn]] void ThrowOutOfRange(ThrowSite site = ThrowSite::here());

}  // namespace exception

// Hands an exception that was caught where none was expected to the release-assertion handler, and
// returns its code. `file` and `line` are those of the catching code.
uint32_t ReportUnexpectedException(const std::exception& error, const char* file = __builtin_FILE(),
                                   uint32_t line = __builtin_LINE());

}  // namespace kq::vel
