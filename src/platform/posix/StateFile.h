#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kq::platform {

// An open file of the home folder, through which processes share state or exclude each other.
// Failures leave their reason in errno.
//
// Locks are on single bytes, which need not exist. They belong to the open file, so two objects
// exclude each other within a process too, and the kernel drops them however the process ends.
class StateFile {
 public:
  enum class Lock { Shared, Exclusive };

  // `flags` as for open(2). Programs that this process starts don't inherit the file.
  StateFile(const std::string& path, int flags) noexcept;
  explicit StateFile(int descriptor) noexcept : descriptor_(descriptor) {}
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;
  ~StateFile();

  bool isOpen() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }

  std::optional<std::string> readAll() const;
  bool writeAt(off_t offset, std::string_view bytes) const noexcept;

  bool lock(off_t byte, Lock kind) const noexcept;
  // errno is EAGAIN when another has the lock.
  bool tryLock(off_t byte, Lock kind) const noexcept;
  // Closing unlocks too, but only once no child process has a copy of the descriptor.
  void unlock(off_t byte) const noexcept;
  bool isLockedByAnother(off_t byte) const noexcept;

 private:
  int descriptor_;
};

}  // namespace kq::platform
