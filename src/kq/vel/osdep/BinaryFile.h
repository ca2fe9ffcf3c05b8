#pragma once

#include <cstddef>
#include <cstdint>

#include "kq/vel/Noncopyable.h"
#include "kq/vel/StringBase.h"

namespace kq::vel::osdep {

// An unbuffered file on a descriptor of the runtime library.
class BinaryFile : Noncopyable {
 public:
  static constexpr uint32_t kReadOnly = 0x01;
  static constexpr uint32_t kWriteOnly = 0x02;
  static constexpr uint32_t kReadWrite = 0x04;
  static constexpr uint32_t kTruncate = 0x08;
  static constexpr uint32_t kCreate = 0x10;

  BinaryFile() = default;
  BinaryFile(const WideString& path, uint32_t flags) { open(path, flags); }
  ~BinaryFile() { close(); }

  // Throws PosixError, also when this object has a file open already.
  void open(const WideString& path, uint32_t flags);
  void close() noexcept;
  bool isOpen() const { return descriptor_ != kClosed; }

  // The number of bytes transferred; -1 on failure and when closed. A count beyond 32 bits throws
  // OutOfRange.
  int32_t read(void* buffer, size_t count);
  int32_t write(const void* buffer, size_t count);

  // `origin` is SEEK_SET, SEEK_CUR or SEEK_END. The new position; -1 on failure and when closed.
  int64_t seek(int64_t offset, int origin);

  // Both do nothing when closed, and throw PosixError on failure. commit returns once the data is
  // on the disk; setSize cuts the file or extends it with zeros.
  void commit();
  void setSize(int64_t size);

 private:
  static constexpr int kClosed = -1;

  int descriptor_ = kClosed;
};

}  // namespace kq::vel::osdep
