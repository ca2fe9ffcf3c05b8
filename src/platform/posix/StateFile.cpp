#include "platform/posix/StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kq::platform {
namespace {

// The umask decides who shares the home folder.
constexpr mode_t kPermissions = 0666;

flock OneByte(off_t byte, short type) {
  flock range{};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  return range;
}

short TypeOf(StateFile::Lock kind) { return kind == StateFile::Lock::Shared ? F_RDLCK : F_WRLCK; }

bool Apply(int descriptor, int command, flock range) {
  return TEMP_FAILURE_RETRY(fcntl(descriptor, command, &range)) == 0;
}

}  // namespace

StateFile::StateFile(const std::string& path, int flags) noexcept
    : descriptor_(open(path.c_str(), flags | O_CLOEXEC, kPermissions)) {}

StateFile::~StateFile() {
  if (isOpen()) close(descriptor_);
}

std::optional<std::string> StateFile::readAll() const {
  std::string bytes;
  std::array<char, 4096> block{};
  for (;;) {
    const ssize_t count = TEMP_FAILURE_RETRY(
        pread(descriptor_, block.data(), block.size(), static_cast<off_t>(bytes.size())));
    if (count < 0) return std::nullopt;
    if (count == 0) return bytes;
    bytes.append(block.data(), static_cast<size_t>(count));
  }
}

bool StateFile::writeAt(off_t offset, std::string_view bytes) const noexcept {
  while (!bytes.empty()) {
    const ssize_t count =
        TEMP_FAILURE_RETRY(pwrite(descriptor_, bytes.data(), bytes.size(), offset));
    if (count < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(count));
    offset += count;
  }
  return true;
}

bool StateFile::lock(off_t byte, Lock kind) const noexcept {
  return Apply(descriptor_, F_OFD_SETLKW, OneByte(byte, TypeOf(kind)));
}

bool StateFile::tryLock(off_t byte, Lock kind) const noexcept {
  return Apply(descriptor_, F_OFD_SETLK, OneByte(byte, TypeOf(kind)));
}

void StateFile::unlock(off_t byte) const noexcept {
  Apply(descriptor_, F_OFD_SETLK, OneByte(byte, F_UNLCK));
}

bool StateFile::isLockedByAnother(off_t byte) const noexcept {
  flock range = OneByte(byte, F_WRLCK);
  return fcntl(descriptor_, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

}  // namespace kq::platform
