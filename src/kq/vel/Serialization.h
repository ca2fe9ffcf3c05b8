#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Binary forms are little-endian and unaligned. A writer or reader works at a cursor into
// [cursor, end) and advances it. A class takes part through three members:
//
//   uint32_t serializedSize() const;
//   void serialize(uint8_t*& cursor, const uint8_t* end) const;
//   void deserialize(const uint8_t*& cursor, const uint8_t* end);
namespace kq::vel {

static_assert(std::endian::native == std::endian::little,
              "numbers are copied as they lie in memory");

// Both throw without a location.
[[noreturn]] void ThrowBufferOverflow();
[[noreturn]] void ThrowDeserializationError();

// Throws BufferOverflow when fewer than `count` bytes remain.
inline void EnsureWritable(size_t count, const uint8_t* cursor, const uint8_t* end) {
  if (std::cmp_less(end - cursor, count)) ThrowBufferOverflow();
}

// Throws DeserializationError when fewer than `count` bytes remain.
inline void EnsureReadable(size_t count, const uint8_t* cursor, const uint8_t* end) {
  if (std::cmp_less(end - cursor, count)) ThrowDeserializationError();
}

// Writes `count` bytes as they are, with no length before them.
inline void SerializeBytes(const void* bytes, size_t count, uint8_t*& cursor, const uint8_t* end) {
  EnsureWritable(count, cursor, end);
  if (count != 0) std::memcpy(cursor, bytes, count);
  cursor += count;
}

// Steps over `count` bytes and returns where they start.
inline const uint8_t* DeserializeBytes(size_t count, const uint8_t*& cursor, const uint8_t* end) {
  EnsureReadable(count, cursor, end);
  return std::exchange(cursor, cursor + count);
}

// A type whose binary form is its bytes in memory.
template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
uint32_t SerializedSize(const T& value) {
  if constexpr (Scalar<T>) {
    return sizeof(T);
  } else {
    return value.serializedSize();
  }
}

template <class T>
void Serialize(const T& value, uint8_t*& cursor, const uint8_t* end) {
  if constexpr (Scalar<T>) {
    SerializeBytes(&value, sizeof(T), cursor, end);
  } else {
    value.serialize(cursor, end);
  }
}

template <class T>
T Deserialize(const uint8_t*& cursor, const uint8_t* end) {
  T value{};
  if constexpr (std::is_same_v<T, bool>) {
    value = Deserialize<uint8_t>(cursor, end) != 0;
  } else if constexpr (Scalar<T>) {
    std::memcpy(&value, DeserializeBytes(sizeof(T), cursor, end), sizeof(T));
  } else {
    value.deserialize(cursor, end);
  }
  return value;
}

}  // namespace kq::vel
