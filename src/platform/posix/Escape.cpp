#include "platform/posix/Escape.h"

#include <charconv>
#include <cstdint>

namespace kq::platform {
namespace {

constexpr uint8_t kDelete = 0x7F;
constexpr std::string_view kDigits = "0123456789ABCDEF";

}  // namespace

std::string Escape(std::string_view bytes, std::string_view reserved, HighBytes highBytes) {
  std::string text;
  for (const char character : bytes) {
    const auto byte = static_cast<uint8_t>(character);
    const bool legible =
        byte > kDelete ? highBytes == HighBytes::Keep : byte >= ' ' && byte != kDelete;
    if (legible && character != '%' && reserved.find(character) == std::string_view::npos)
      text += character;
    else
      text += {'%', kDigits[byte / 16], kDigits[byte % 16]};
  }
  return text;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    const std::string_view digits = text.substr(i + 1, 2);
    uint8_t byte = 0;
    if (std::from_chars(digits.begin(), digits.end(), byte, 16).ptr - digits.begin() != 2)
      return std::nullopt;
    bytes += static_cast<char>(byte);
    i += 2;
  }
  return bytes;
}

}  // namespace kq::platform
