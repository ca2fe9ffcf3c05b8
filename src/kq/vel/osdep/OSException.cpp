/*
 * Turns error numbers of the system into exceptions that carry a text and one of the library's own
 * codes. The number and the text are fixed at construction, while the code is worked out from the
 * number when errorCode is called. Windows numbers go through a table and errno values through a
 * short test, and what neither knows becomes kOtherError.
 */
#include "kq/vel/osdep/OSException.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Text.h"

namespace kq::vel::osdep {
namespace {

constexpr const char* kUnknownError = "Unknown error";

// The library's codes for what the system reports.
enum Code : uint32_t {
  kNoError = 0,
  kBadArgument = 1,
  kEndOfFile = 4,
  kFileNotFound = 7,
  kFileInUse = 8,
  kDiskFull = 9,
  kTooManyFiles = 11,
  kBadFormat = 23,
  kNoDevice = 37,
  kOtherError = 42,
  // This value and the two below are too large for a signed int, hence the enum's unsigned type.
  kAccessDenied = 0x80070005,
  kDamagedData = 0xFFFFFE04,
  kFileExists = 0xFFFFFF9E,
};

constexpr struct {
  uint32_t osError;
  uint32_t code;
} kWindowsCodes[] = {
    {platform::kErrorSuccess, kNoError},
    {platform::kErrorFileNotFound, kFileNotFound},
    {platform::kErrorPathNotFound, kFileNotFound},
    {platform::kErrorInvalidDrive, kFileNotFound},
    {platform::kErrorTooManyOpenFiles, kTooManyFiles},
    {platform::kErrorAccessDenied, kAccessDenied},
    {platform::kErrorInvalidHandle, kBadArgument},
    {platform::kErrorInvalidParameter, kBadArgument},
    {platform::kErrorNotEnoughMemory, kOutOfMemoryCode},
    {platform::kErrorOutOfMemory, kOutOfMemoryCode},
    {platform::kErrorBadFormat, kBadFormat},
    {platform::kErrorCurrentDirectory, kFileInUse},
    {platform::kErrorWriteProtect, kFileInUse},
    {platform::kErrorSharingViolation, kFileInUse},
    {platform::kErrorLockViolation, kFileInUse},
    {platform::kErrorBadUnit, kNoDevice},
    {platform::kErrorCrc, kDamagedData},
    {platform::kErrorHandleEof, kEndOfFile},
    {platform::kErrorHandleDiskFull, kDiskFull},
    {platform::kErrorFileExists, kFileExists},
};

// The first line of the system's text, without the period that ends it, which in some code pages
// takes two bytes.
std::string MessageFor(uint32_t osError) {
  std::string text = platform::SystemMessage(osError);
  // For "File not found.\r\n" the line ends at 15 and one character back is 14, which drops the
  // period. Text without a carriage return is returned whole.
  const size_t lineEnd = text.find('\r');
  if (text.empty() || lineEnd == 0) return kUnknownError;
  if (lineEnd == std::string::npos) return text;
  text.resize(platform::PreviousCharacter(text.data(), text.data() + lineEnd) - text.data());
  return text;
}

}  // namespace

OSException::OSException() : OSException(kUnknownError, 0) {}

uint32_t OSException::errorCode() const noexcept { return kOtherError; }

// The number is read before the delegated constructor fetches the text, which could itself change
// the last error.
WinError::WinError() : WinError(platform::LastError()) {}

WinError::WinError(uint32_t osError) : OSException(MessageFor(osError), osError) {}

uint32_t WinError::errorCode() const noexcept {
  // Several numbers may share one code, so the table can't be searched the other way round.
  for (const auto& entry : kWindowsCodes)
    if (entry.osError == osErrorCode()) return entry.code;
  return kOtherError;
}

PosixError::PosixError() : PosixError(errno) {}

PosixError::PosixError(int number)
    : OSException(std::generic_category().message(number), static_cast<uint32_t>(number)) {}

uint32_t PosixError::errorCode() const noexcept {
  // Among real errors only ENOENT has a code of its own.
  if (osErrorCode() == 0) return kNoError;
  return osErrorCode() == ENOENT ? kFileNotFound : kOtherError;
}

}  // namespace kq::vel::osdep
