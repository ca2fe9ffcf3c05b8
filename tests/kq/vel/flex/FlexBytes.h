#pragma once

#include <cstring>
#include <ostream>
#include <string>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FlexData.h"
#include "support/Bytes.h"
#include "support/Printers.h"
#include "support/Throws.h"

namespace kq::vel {

inline void PrintTo(const FlexData& value, std::ostream* out) {
  *out << test::Hex(test::Serialized(value));
}

}  // namespace kq::vel

// Buffers spelled in hexadecimal digits.
namespace kq::test {

inline std::string U32(size_t number) {
  const auto value = static_cast<uint32_t>(number);
  return Hex({reinterpret_cast<const uint8_t*>(&value), sizeof value});
}

// The digits behind a u32 length that counts itself.
inline std::string Framed(const std::string& digits) {
  return U32(FromHex(digits).size() + 4) + digits;
}

inline vel::FlexData ReadForm(const Bytes& form) {
  vel::FlexData value;
  value.deserialize(form.data(), form.data() + form.size());
  return value;
}

// The value whose descriptor and data are these.
inline vel::FlexData Flex(const std::string& digits) { return ReadForm(FromHex(Framed(digits))); }

inline Bytes BytesOf(vel::ByteView view) { return Bytes(view.begin(), view.end()); }

// A value whose block is full of ones, so that a setter that leaves a byte unwritten shows.
inline vel::FlexData Used() { return vel::FlexData(vel::AnsiString(1000, '\xFF')); }

// The attribute "a", the Int16 7.
inline const std::string kAttributeA = "0240 16000000 0340 0C000000 0009 01000000 6100 0002 0700";
inline const std::string kNoValueForm = "0A000000 0503 00000000";

}  // namespace kq::test
