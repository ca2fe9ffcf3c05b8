#include "kq/vel/ByteView.h"

#include <algorithm>
#include <cstring>

#include "kq/vel/SafeInteger.h"
#include "kq/vel/Serialization.h"

namespace kq::vel {

int ByteView::compare(ByteView other) const noexcept {
  const uint32_t common = std::min(size_, other.size_);
  const int order = common == 0 ? 0 : std::memcmp(data_, other.data_, common);
  if (order != 0) return order < 0 ? -1 : 1;
  if (size_ == other.size_) return 0;
  return size_ < other.size_ ? -1 : 1;
}

uint32_t ByteView::serializedSize() const { return SafeInteger(size_) + sizeof(uint32_t); }

void ByteView::serialize(uint8_t*& cursor, const uint8_t* end) const {
  EnsureWritable(sizeof(uint32_t) + size_, cursor, end);
  Serialize(size_, cursor, end);
  SerializeBytes(data_, size_, cursor, end);
}

void ByteView::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  const uint8_t* next = cursor;
  const auto size = Deserialize<uint32_t>(next, end);
  *this = ByteView(DeserializeBytes(size, next, end), size);
  cursor = next;
}

}  // namespace kq::vel
