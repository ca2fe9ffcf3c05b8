#pragma once

#include <compare>
#include <cstdint>
#include <span>

#include "kq/vel/NumericCast.h"
#include "kq/vel/StringBase.h"

namespace kq::vel {

// A range of bytes that belong to someone else.
class ByteView {
 public:
  using value_type = uint8_t;
  using const_iterator = const uint8_t*;

  constexpr ByteView() noexcept = default;
  constexpr ByteView(const uint8_t* data, uint32_t size) noexcept : data_(data), size_(size) {}
  constexpr ByteView(const uint8_t* first, const uint8_t* last)
      : ByteView(first, NumericCast<uint32_t>(last - first)) {}
  constexpr ByteView(std::span<const uint8_t> bytes)
      : ByteView(bytes.data(), NumericCast<uint32_t>(bytes.size())) {}
  // The characters without the NUL.
  explicit ByteView(const AnsiString& text) noexcept
      : ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.length()) {}

  constexpr const uint8_t* data() const noexcept { return data_; }
  constexpr uint32_t size() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr const uint8_t* begin() const noexcept { return data_; }
  constexpr const uint8_t* end() const noexcept { return data_ + size_; }
  constexpr uint8_t operator[](uint32_t index) const noexcept { return data_[index]; }

  // -1, 0 or 1, byte by byte; a prefix comes first.
  int compare(ByteView other) const noexcept;
  bool operator==(const ByteView& other) const noexcept { return compare(other) == 0; }
  std::strong_ordering operator<=>(const ByteView& other) const noexcept {
    return compare(other) <=> 0;
  }

  // The binary form is [u32 size][bytes]. Reading copies nothing: the view points into the source.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace kq::vel
