/*
 * Serializes a value into a vector of exactly its announced size and fails unless the writing ends
 * right there.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/Require.h"

namespace kq::test {

template <typename T>
std::vector<uint8_t> BinaryForm(const T& value) {
  std::vector<uint8_t> bytes(value.serializedSize());
  uint8_t* cursor = bytes.data();
  value.serialize(cursor, bytes.data() + bytes.size());
  Require(cursor == bytes.data() + bytes.size(), "a value fills the size that it announces");
  return bytes;
}

}  // namespace kq::test
