#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

namespace kq::wire {

// Bytes that are added at the back and taken from the front, always in one piece. Storage is never
// cleared, and is kept until `trim`.
class ByteQueue {
 public:
  std::span<const uint8_t> bytes() const { return {storage_.get() + front_, size()}; }
  size_t size() const { return back_ - front_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return front_ == back_; }

  // Room for at least `count` bytes at the back; `commit` adds those that were filled.
  std::span<uint8_t> prepare(size_t count) {
    if (capacity_ - back_ < count) makeRoom(count);
    return {storage_.get() + back_, capacity_ - back_};
  }
  void commit(size_t count) { back_ += count; }
  void append(std::span<const uint8_t> more);
  // Makes room for `total` bytes in all. Storage that must grow for that grows no further.
  void reserve(size_t total);

  // The bytes taken stay readable until the next `prepare`, `append`, `reserve` or `trim`.
  void consume(size_t count) {
    front_ += count;
    if (empty()) clear();
  }
  void clear() { front_ = back_ = 0; }
  // Gives the storage back if the queue is empty.
  void trim();

  void swap(ByteQueue& other) noexcept {
    std::swap(storage_, other.storage_);
    std::swap(capacity_, other.capacity_);
    std::swap(front_, other.front_);
    std::swap(back_, other.back_);
  }

 private:
  struct Free {
    void operator()(uint8_t* storage) const { std::free(storage); }
  };

  void makeRoom(size_t count);
  void moveDown();
  void grow(size_t capacity);

  std::unique_ptr<uint8_t, Free> storage_;
  size_t capacity_ = 0;
  size_t front_ = 0;
  size_t back_ = 0;
};

}  // namespace kq::wire
