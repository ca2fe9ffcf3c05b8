#include "kq/vel/AutoBuffer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "kq/vel/SafeInteger.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/AtomicCounter.h"
#include "platform/Memory.h"

namespace kq::vel {
namespace {

constexpr ThrowSite kRingTooSmallToWrite{"AutoBuffer", 507};
constexpr ThrowSite kRingTooSmallForSize{"AutoBuffer", 548};
constexpr ThrowSite kRingTooSmallToRead{"AutoBuffer", 570};

constexpr uint32_t kMinimumMargin = 128;

void* Allocated(void* memory) {
  if (!memory) throw std::bad_alloc();
  return memory;
}

uint32_t WithMargin(uint32_t needed) {
  SafeInteger capacity(needed);
  return capacity.tryAdd(std::max(needed / 10, kMinimumMargin)) ? uint32_t{capacity} : needed;
}

// Visits the one or two pieces that `count` bytes at the cursor take up in the ring [first, last).
template <class Byte, class Visit>
void WalkRing(size_t count, Byte*& cursor, Byte* first, const uint8_t* last, Visit visit) {
  for (size_t done = 0; done < count;) {
    const size_t piece = std::min(count - done, static_cast<size_t>(last - cursor));
    visit(cursor, done, piece);
    done += piece;
    cursor += piece;
    if (cursor == last) cursor = first;
  }
}

void WriteRing(const void* bytes, size_t count, uint8_t*& cursor, uint8_t* first,
               const uint8_t* last) {
  WalkRing(count, cursor, first, last, [&](uint8_t* place, size_t offset, size_t piece) {
    std::memcpy(place, static_cast<const uint8_t*>(bytes) + offset, piece);
  });
}

void ReadRing(void* bytes, size_t count, const uint8_t*& cursor, const uint8_t* first,
              const uint8_t* last) {
  WalkRing(count, cursor, first, last, [&](const uint8_t* place, size_t offset, size_t piece) {
    std::memcpy(static_cast<uint8_t*>(bytes) + offset, place, piece);
  });
}

}  // namespace

// Never written while it has more than one reference.
struct AutoBuffer::Block {
  static void* operator new(size_t size) { return Allocated(platform::MallocInterfaceAlloc(size)); }
  static void operator delete(void* block) noexcept { platform::MallocInterfaceFree(block); }

  explicit Block(uint32_t initialCapacity) { reserve(initialCapacity); }
  ~Block() { platform::MallocInterfaceFree(begin); }

  uint32_t size() const noexcept { return static_cast<uint32_t>(end - begin); }

  void reserve(uint32_t newCapacity) {
    if (newCapacity <= capacity) return;
    const uint32_t used = size();
    begin = static_cast<uint8_t*>(Allocated(platform::MallocInterfaceRealloc(begin, newCapacity)));
    capacity = newCapacity;
    end = begin + used;
  }

  osdep::AtomicCounter references{1};
  uint8_t* begin = nullptr;
  uint32_t capacity = 0;
  uint8_t* end = nullptr;
};

AutoBuffer::AutoBuffer(uint32_t capacity) : block_(new Block(capacity)) {}

AutoBuffer::AutoBuffer(const AutoBuffer& other) noexcept : block_(other.block_) {
  if (block_) block_->references.increment();
}

uint8_t* AutoBuffer::data() noexcept { return block_ ? block_->begin : nullptr; }

const uint8_t* AutoBuffer::data() const noexcept { return block_ ? block_->begin : nullptr; }

uint32_t AutoBuffer::size() const noexcept { return block_ ? block_->size() : 0; }

uint32_t AutoBuffer::capacity() const noexcept { return block_ ? block_->capacity : 0; }

void AutoBuffer::append(const void* bytes, uint32_t count) {
  if (count == 0) return;
  writeAt(size(), bytes, count);
  block_->end += count;
}

void AutoBuffer::appendReversed(const void* bytes, uint32_t count) {
  if (count == 0) return;
  append(bytes, count);
  std::reverse(block_->end - count, block_->end);
}

void AutoBuffer::writeAt(uint32_t offset, const void* bytes, uint32_t count) {
  const uint32_t needed = SafeInteger(offset) + count;

  // A source within the storage moves with it.
  const auto* source = static_cast<const uint8_t*>(bytes);
  const bool isOwn = std::less_equal<>()(data(), source) && std::less<>()(source, data() + size());
  const ptrdiff_t ownOffset = isOwn ? source - data() : 0;

  makeWritable(needed > capacity() ? WithMargin(needed) : needed);
  if (count != 0) std::memmove(data() + offset, isOwn ? data() + ownOffset : source, count);
}

void AutoBuffer::grow(uint32_t count) {
  makeWritable(SafeInteger(size()) + count);
  block_->end += count;
}

void AutoBuffer::reserve(uint32_t count) {
  if (count > capacity()) makeWritable(count);
}

void AutoBuffer::shrink(uint32_t count) {
  if (count > size()) throw WithLocation(OutOfRange());
  if (!block_) return;
  makeWritable(0);
  block_->end -= count;
}

void AutoBuffer::clear() noexcept {
  if (isShared()) release();
  if (block_) block_->end = block_->begin;
}

void AutoBuffer::release() noexcept {
  Block* block = std::exchange(block_, nullptr);
  if (block && block->references.decrement() == 0) delete block;
}

void AutoBuffer::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  const uint8_t* next = cursor;
  const auto bytes = Deserialize<ByteView>(next, end);
  // The old storage may hold the record, so it stays until the bytes are copied.
  AutoBuffer fresh = storageFor(bytes.size());
  fresh.append(bytes.data(), bytes.size());
  swap(fresh);
  cursor = next;
}

void AutoBuffer::serializeToRing(uint8_t*& cursor, uint8_t* first, const uint8_t* last) const {
  const uint32_t count = size();
  if (std::cmp_less(last - first, sizeof(count) + count))
    throw WithLocation(BufferOverflow(), kRingTooSmallToWrite);
  WriteRing(&count, sizeof(count), cursor, first, last);
  WriteRing(data(), count, cursor, first, last);
}

void AutoBuffer::deserializeFromRing(const uint8_t*& cursor, const uint8_t* first,
                                     const uint8_t* last) {
  uint32_t count = 0;
  if (std::cmp_less(last - first, sizeof(count)))
    throw WithLocation(DeserializationError(), kRingTooSmallForSize);
  const uint8_t* next = cursor;
  ReadRing(&count, sizeof(count), next, first, last);
  if (std::cmp_less(last - first, sizeof(count) + count))
    throw WithLocation(DeserializationError(), kRingTooSmallToRead);

  AutoBuffer fresh = storageFor(count);
  if (count != 0) fresh.grow(count);
  ReadRing(fresh.data(), count, next, first, last);
  swap(fresh);
  cursor = next;
}

bool AutoBuffer::isShared() const noexcept { return block_ && block_->references != 1; }

void AutoBuffer::makeWritable(uint32_t minimumCapacity) {
  if (block_ && !isShared()) {
    block_->reserve(minimumCapacity);
    return;
  }
  AutoBuffer own(std::max(minimumCapacity, capacity()));
  own.block_->end = std::copy_n(data(), size(), own.data());
  swap(own);
}

// An empty buffer for `count` bytes: this one's storage if that will do, else new storage.
AutoBuffer AutoBuffer::storageFor(uint32_t count) {
  AutoBuffer storage;
  if (count <= capacity() && !isShared()) {
    swap(storage);
    storage.clear();
  } else {
    storage.reserve(count);
  }
  return storage;
}

}  // namespace kq::vel
