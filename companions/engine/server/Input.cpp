/*
 * Receives a peer's bytes into storage that grows with the message under way, and lends that
 * storage to a large value instead of copying it. room picks the space for the next bytes, and
 * keep makes the value once the message is taken. When the last copy of a lent value goes, its
 * storage becomes the spare that room may use for the next large message.
 */
#include "engine/server/Input.h"

#include <algorithm>

namespace kq::engine {
namespace {

constexpr size_t kReceiveSize = 64 << 10;
constexpr size_t kLargestReceive = 1 << 20;

// A value is accounted for by its size, so it must not hold on to much more.
bool Suits(const wire::ByteQueue& storage, size_t size) {
  return storage.capacity() >= size && storage.capacity() - size <= size / 32;
}

}  // namespace

struct Input::LentStorage {
  ~LentStorage() {
    if (const auto spare = home.lock()) spare->swap(storage);
  }

  wire::ByteQueue storage;
  std::weak_ptr<wire::ByteQueue> home;
};

std::span<uint8_t> Input::room() {
  const size_t size = nextSize().value_or(0);
  if (size <= kReceiveSize) {
    if (received_.capacity() > 4 * kReceiveSize) received_.trim();
    return received_.prepare(kReceiveSize).first(kReceiveSize);
  }

  hasTakenLarge_ = true;
  if (received_.capacity() < size && Suits(*spare_, size)) {
    spare_->append(received_.bytes());
    received_.swap(*spare_);
    spare_->clear();
  }
  const bool mustGrow = received_.capacity() < received_.size() + kReceiveSize;
  // Growth follows what has arrived: with 64 KiB received and no space left, the total becomes 2 *
  // 64 + 64 = 192 KiB, or the message's size if that is less.
  const size_t total =
      std::min(size, mustGrow ? 2 * received_.size() + kReceiveSize : received_.capacity());
  received_.reserve(total);
  const size_t count = std::min(total - received_.size(), kLargestReceive);
  return received_.prepare(count).first(count);
}

Value Input::keep(wire::ValueBytes bytes) {
  // Storage that already holds bytes of the next message can't be lent, since receiving goes on in
  // it.
  if (bytes.size() <= kReceiveSize || !received_.empty() || !Suits(received_, bytes.size()))
    return Value(bytes);
  const auto lent = std::make_shared<LentStorage>();
  lent->storage.swap(received_);
  lent->home = spare_;
  return {bytes, lent};
}

}  // namespace kq::engine
