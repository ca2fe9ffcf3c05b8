#include "support/Bytes.h"

#include <stdexcept>

namespace kq::test {

Bytes FromHex(std::string_view digits) {
  Bytes bytes;
  std::string pair;
  for (char digit : digits) {
    if (digit != ' ') pair += digit;
    if (pair.size() < 2) continue;
    bytes.push_back(static_cast<uint8_t>(std::stoi(pair, nullptr, 16)));
    pair.clear();
  }
  if (!pair.empty()) throw std::invalid_argument("an odd number of hexadecimal digits");
  return bytes;
}

std::string Hex(std::span<const uint8_t> bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  for (uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  }
  return text;
}

std::string Hex(std::string_view bytes) { return Hex(Bytes(bytes.begin(), bytes.end())); }

}  // namespace kq::test
