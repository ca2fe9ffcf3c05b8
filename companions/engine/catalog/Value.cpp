#include "engine/catalog/Value.h"

#include <algorithm>

namespace kq::engine {

Value::Value(wire::ValueBytes bytes) : size_(static_cast<uint32_t>(bytes.size())) {
  if (size_ <= short_.size()) {
    std::ranges::copy(bytes, short_.begin());
    return;
  }
  auto storage = std::make_shared_for_overwrite<uint8_t[]>(size_);
  std::ranges::copy(bytes, storage.get());
  shared_ = std::move(storage);
}

Value::Value(wire::ValueBytes bytes, const std::shared_ptr<const void>& owner)
    : shared_(owner, bytes.data()), size_(static_cast<uint32_t>(bytes.size())) {}

}  // namespace kq::engine
