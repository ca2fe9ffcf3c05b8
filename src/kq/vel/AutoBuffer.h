#pragma once

#include <compare>
#include <cstdint>
#include <utility>

#include "kq/vel/ByteView.h"

namespace kq::vel {

// A growable byte buffer whose copies share their bytes until one of them is changed. The copies
// may live on different threads; a single object needs outside locking. The bytes to be appended,
// written or assigned may be the buffer's own, and an operation that throws leaves the contents as
// they were.
class AutoBuffer {
 public:
  AutoBuffer() noexcept = default;
  explicit AutoBuffer(uint32_t capacity);
  AutoBuffer(const void* bytes, uint32_t count) : AutoBuffer() { append(bytes, count); }
  explicit AutoBuffer(ByteView bytes) : AutoBuffer(bytes.data(), bytes.size()) {}
  AutoBuffer(const AutoBuffer& other) noexcept;
  AutoBuffer(AutoBuffer&& other) noexcept { swap(other); }
  ~AutoBuffer() { release(); }

  AutoBuffer& operator=(AutoBuffer other) noexcept {
    swap(other);
    return *this;
  }
  AutoBuffer& operator=(ByteView bytes) { return *this = AutoBuffer(bytes); }
  void swap(AutoBuffer& other) noexcept { std::swap(block_, other.block_); }

  // Null without storage. Write through it only straight after `grow`, which ends any sharing.
  uint8_t* data() noexcept;
  const uint8_t* data() const noexcept;
  uint32_t size() const noexcept;
  uint32_t capacity() const noexcept;
  bool empty() const noexcept { return size() == 0; }
  ByteView view() const noexcept { return {data(), size()}; }

  // When the storage is too small, these three take a tenth more than needed, at least 128 bytes.
  void append(const void* bytes, uint32_t count);
  void appendReversed(const void* bytes, uint32_t count);
  // Leaves the size as it is, even when it writes beyond it.
  void writeAt(uint32_t offset, const void* bytes, uint32_t count);

  // Adds `count` bytes that are not initialised. Allocates exactly, as does `reserve`.
  void grow(uint32_t count);
  void reserve(uint32_t count);
  // Drops the last `count` bytes. Throws OutOfRange when there are fewer.
  void shrink(uint32_t count);
  // Keeps the storage, unless it is shared.
  void clear() noexcept;
  // Gives up the storage.
  void release() noexcept;

  bool operator==(const AutoBuffer& other) const noexcept { return view() == other.view(); }
  std::strong_ordering operator<=>(const AutoBuffer& other) const noexcept {
    return view() <=> other.view();
  }

  // The binary form is [u32 size][bytes].
  uint32_t serializedSize() const { return view().serializedSize(); }
  void serialize(uint8_t*& cursor, const uint8_t* end) const { view().serialize(cursor, end); }
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

  // The same record in the circular area [first, last), where the cursor wraps from last to first.
  // They check only that it fits the area; keeping writer and reader apart is up to the caller.
  void serializeToRing(uint8_t*& cursor, uint8_t* first, const uint8_t* last) const;
  void deserializeFromRing(const uint8_t*& cursor, const uint8_t* first, const uint8_t* last);

 private:
  struct Block;

  bool isShared() const noexcept;
  void makeWritable(uint32_t minimumCapacity);
  AutoBuffer storageFor(uint32_t count);

  Block* block_ = nullptr;
};

}  // namespace kq::vel
