#include "network/wire/ByteQueue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <tuple>

namespace kq::wire {

void ByteQueue::append(std::span<const uint8_t> more) {
  if (more.empty()) return;
  std::memcpy(prepare(more.size()).data(), more.data(), more.size());
  commit(more.size());
}

void ByteQueue::reserve(size_t total) {
  if (front_ != 0 && capacity_ - front_ < total) moveDown();
  if (capacity_ < total) grow(total);
}

void ByteQueue::trim() {
  if (empty()) ByteQueue().swap(*this);
}

void ByteQueue::makeRoom(size_t count) {
  // Moving down costs no more than taking those bytes did, so it can't add up to a square.
  if (front_ != 0 && front_ >= size()) {
    moveDown();
    if (capacity_ - back_ >= count) return;
  }
  grow(std::max(back_ + count, capacity_ + capacity_ / 2));
}

void ByteQueue::moveDown() {
  std::memmove(storage_.get(), storage_.get() + front_, size());
  back_ -= std::exchange(front_, 0);
}

// realloc, because it can grow a large block without copying it.
void ByteQueue::grow(size_t capacity) {
  auto* grown = static_cast<uint8_t*>(std::realloc(storage_.get(), capacity));
  if (!grown) throw std::bad_alloc();
  std::ignore = storage_.release();
  storage_.reset(grown);
  capacity_ = capacity;
}

}  // namespace kq::wire
