#include "platform/Errors.h"

#include <cerrno>

#include "platform/posix/Errno.h"

namespace kq::platform {
namespace {

thread_local uint32_t lastError = kErrorSuccess;

constexpr struct {
  uint32_t error;
  const char* text;
} kMessages[] = {
    {kErrorSuccess, "The operation completed successfully"},
    {kErrorInvalidFunction, "Incorrect function"},
    {kErrorFileNotFound, "The file was not found"},
    {kErrorPathNotFound, "The path was not found"},
    {kErrorTooManyOpenFiles, "Too many files are open"},
    {kErrorAccessDenied, "Access is denied"},
    {kErrorInvalidHandle, "The handle is invalid"},
    {kErrorNotEnoughMemory, "There is not enough memory"},
    {kErrorBadFormat, "The program has an incorrect format"},
    {kErrorInvalidData, "The data is invalid"},
    {kErrorOutOfMemory, "Out of memory"},
    {kErrorInvalidDrive, "The drive was not found"},
    {kErrorCurrentDirectory, "The folder can't be removed"},
    {kErrorNotSameDevice, "The file can't be moved to another drive"},
    {kErrorNoMoreFiles, "There are no more files"},
    {kErrorWriteProtect, "The medium is write protected"},
    {kErrorBadUnit, "The device was not found"},
    {kErrorCrc, "The data is damaged"},
    {kErrorGeneralFailure, "The operation failed"},
    {kErrorSharingViolation, "The file is in use by another process"},
    {kErrorLockViolation, "Another process has locked part of the file"},
    {kErrorHandleEof, "The end of the file was reached"},
    {kErrorHandleDiskFull, "The disk is full"},
    {kErrorNotSupported, "The request is not supported"},
    {kErrorBadNetPath, "The network path was not found"},
    {kErrorFileExists, "The file exists"},
    {kErrorInvalidParameter, "A parameter is incorrect"},
    {kErrorBrokenPipe, "The pipe has been ended"},
    {kErrorDiskFull, "There is not enough space on the disk"},
    {kErrorInsufficientBuffer, "The buffer is too small"},
    {kErrorInvalidName, "The name is malformed"},
    {kErrorModuleNotFound, "The module was not found"},
    {kErrorProcedureNotFound, "The procedure was not found"},
    {kErrorDirectoryNotEmpty, "The folder is not empty"},
    {kErrorBusy, "The resource is in use"},
    {kErrorAlreadyExists, "The object already exists"},
    {kErrorBadExeFormat, "The file is not a valid program"},
    {kErrorFileNameTooLong, "The name is too long"},
    {kErrorMoreData, "More data is available"},
    {kErrorNoMoreItems, "There are no more items"},
    {kErrorNotADirectory, "The path has a file where a folder should be"},
    {kErrorNotOwner, "The mutex is not owned by the caller"},
    {kErrorBadDatabase, "The registry is damaged"},
    {kErrorKeyDeleted, "The registry key has been deleted"},
    {kErrorServiceRequestTimeout, "The service did not respond in time"},
    {kErrorServiceAlreadyRunning, "The service is already running"},
    {kErrorServiceDoesNotExist, "The service is not installed"},
    {kErrorServiceCannotAcceptControl, "The service can't take requests at this time"},
    {kErrorServiceNotActive, "The service has not been started"},
    {kErrorFailedServiceControllerConnect, "The process was not started as a service"},
    {kErrorServiceSpecific, "The service has ended with an error of its own"},
    {kErrorProcessAborted, "The process ended unexpectedly"},
    {kErrorServiceMarkedForDelete, "The service has been marked for deletion"},
    {kErrorServiceExists, "The service already exists"},
    {kErrorIoDevice, "The device reported an input or output error"},
    {kErrorTimeout, "The operation timed out"},
};

constexpr struct {
  int number;
  uint32_t error;
} kErrnoErrors[] = {
    {0, kErrorSuccess},
    {ENOENT, kErrorFileNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {ELOOP, kErrorPathNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EXDEV, kErrorNotSameDevice},
    {EROFS, kErrorWriteProtect},
    {ENODEV, kErrorBadUnit},
    {ENXIO, kErrorBadUnit},
    {ETXTBSY, kErrorSharingViolation},
    {EWOULDBLOCK, kErrorLockViolation},
    {ENOSYS, kErrorNotSupported},
    {ENOTSUP, kErrorNotSupported},
    {EINVAL, kErrorInvalidParameter},
    {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},
    {EFBIG, kErrorDiskFull},
    {ERANGE, kErrorInsufficientBuffer},
    {ENOTEMPTY, kErrorDirectoryNotEmpty},
    {EBUSY, kErrorBusy},
    {EEXIST, kErrorAlreadyExists},
    {ENOEXEC, kErrorBadExeFormat},
    {ENAMETOOLONG, kErrorFileNameTooLong},
    {EIO, kErrorIoDevice},
    {ETIMEDOUT, kErrorTimeout},
};

}  // namespace

uint32_t LastError() noexcept { return lastError; }

void SetLastError(uint32_t error) noexcept { lastError = error; }

std::string SystemMessage(uint32_t error, uint32_t /*language*/) {
  for (const auto& message : kMessages)
    if (message.error == error) return std::string(message.text) + ".\r\n";
  return {};
}

uint32_t ErrorFromErrno(int number) noexcept {
  for (const auto& entry : kErrnoErrors)
    if (entry.number == number) return entry.error;
  return kErrorGeneralFailure;
}

}  // namespace kq::platform
