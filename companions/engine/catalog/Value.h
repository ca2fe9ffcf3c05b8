#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "network/wire/Messages.h"

namespace kq::engine {

// A value as it is on the wire, or none. It never changes, so copies share all but the shortest.
class Value {
 public:
  Value() = default;
  explicit Value(wire::ValueBytes bytes);
  // Copies nothing: the bytes last as long as `owner` does.
  Value(wire::ValueBytes bytes, const std::shared_ptr<const void>& owner);

  wire::ValueBytes bytes() const { return {shared_ ? shared_.get() : short_.data(), size_}; }
  size_t size() const { return size_; }
  // The bytes that it holds outside itself.
  size_t sharedSize() const { return shared_ ? size_ : 0; }

 private:
  std::shared_ptr<const uint8_t[]> shared_;
  uint32_t size_ = 0;
  std::array<uint8_t, 28> short_{};
};

}  // namespace kq::engine
