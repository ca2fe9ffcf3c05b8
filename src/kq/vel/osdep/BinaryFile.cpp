/*
 * Wraps one runtime descriptor, which every method but open tests before use. A value of kClosed
 * is the whole closed state, so a failed open leaves the object closed and ready for another try.
 * Transfers and seeks report failure by -1, while open, commit and setSize throw.
 */
#include "kq/vel/osdep/BinaryFile.h"

#include <cerrno>
#include <utility>

#include "kq/vel/NumericCast.h"
#include "kq/vel/exception/Exception.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Files.h"

namespace kq::vel::osdep {
namespace {

using platform::FileAccess;

constexpr ThrowSite kAlreadyOpen{"BinaryFile", 87};
constexpr ThrowSite kOpenFailed{"BinaryFile", 129};
constexpr ThrowSite kCommitFailed{"BinaryFile", 227};
constexpr ThrowSite kSetSizeFailed{"BinaryFile", 272};

FileAccess AccessOf(uint32_t flags) {
  // kReadWrite wins over kWriteOnly, and with neither of them the file is opened for reading, even
  // if kReadOnly is missing. So kWriteOnly | kCreate, 0x12, gives write access.
  if (flags & BinaryFile::kReadWrite) return FileAccess::ReadWrite;
  return flags & BinaryFile::kWriteOnly ? FileAccess::Write : FileAccess::Read;
}

}  // namespace

void BinaryFile::open(const WideString& path, uint32_t flags) {
  if (isOpen()) {
    // No call has failed, so errno would otherwise be stale, and might well read as success.
    errno = EINVAL;
    throw WithLocation(PosixError(), kAlreadyOpen);
  }
  descriptor_ = platform::OpenDescriptor(path.c_str(), {.access = AccessOf(flags),
                                                        .create = (flags & kCreate) != 0,
                                                        .truncate = (flags & kTruncate) != 0});
  if (!isOpen()) throw WithLocation(PosixError(), kOpenFailed);
}

void BinaryFile::close() noexcept {
  // The member is reset before the descriptor is closed, so a later close, such as the
  // destructor's, can't close a number that the system has since given to another file.
  if (isOpen()) platform::CloseDescriptor(std::exchange(descriptor_, kClosed));
}

int32_t BinaryFile::read(void* buffer, size_t count) {
  // Tested before the cast, so a closed file gives -1 even for a count that would make the cast
  // throw.
  if (!isOpen()) return -1;
  return platform::ReadDescriptor(descriptor_, buffer, NumericCast<uint32_t>(count));
}

int32_t BinaryFile::write(const void* buffer, size_t count) {
  if (!isOpen()) return -1;
  return platform::WriteDescriptor(descriptor_, buffer, NumericCast<uint32_t>(count));
}

int64_t BinaryFile::seek(int64_t offset, int origin) {
  return isOpen() ? platform::SeekDescriptor(descriptor_, offset, origin) : -1;
}

void BinaryFile::commit() {
  if (isOpen() && !platform::CommitDescriptor(descriptor_)) {
    throw WithLocation(PosixError(), kCommitFailed);
  }
}

void BinaryFile::setSize(int64_t size) {
  if (isOpen() && !platform::ResizeDescriptor(descriptor_, size)) {
    throw WithLocation(PosixError(), kSetSizeFailed);
  }
}

}  // namespace kq::vel::osdep
