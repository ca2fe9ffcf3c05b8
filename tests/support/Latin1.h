#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kq::test {

// Latin-1 to UTF-8: each byte above 0x7F grows into two, so that a recoding that tests go through
// changes every length and padding around a text with such a byte.
inline std::string Latin1ToUtf8(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      converted += c;
    } else {
      converted += static_cast<char>(0xC0 | byte >> 6);
      converted += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return converted;
}

}  // namespace kq::test
