#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kq::test {

using Bytes = std::vector<uint8_t>;

// Bytes from pairs of hexadecimal digits; blanks are ignored.
Bytes FromHex(std::string_view digits);
// "0A FF 00"
std::string Hex(std::span<const uint8_t> bytes);
std::string Hex(std::string_view bytes);

// The binary form of `value`, which must fill exactly the size that it announces.
template <class T>
Bytes Serialized(const T& value) {
  Bytes bytes(value.serializedSize());
  uint8_t* cursor = bytes.data();
  value.serialize(cursor, bytes.data() + bytes.size());
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  return bytes;
}

// The value whose binary form is all of `bytes`.
template <class T>
T Deserialized(const Bytes& bytes) {
  T value;
  const uint8_t* cursor = bytes.data();
  value.deserialize(cursor, bytes.data() + bytes.size());
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  return value;
}

}  // namespace kq::test
