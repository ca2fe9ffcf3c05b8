#pragma once

#include <optional>
#include <string>
#include <string_view>

// Percent-encoding, which fits any bytes into a line of text or a file name.
namespace kq::platform {

enum class HighBytes { Keep, Escape };

// Writes control characters, '%' and the reserved characters as '%' and two hexadecimal digits.
std::string Escape(std::string_view bytes, std::string_view reserved = {},
                   HighBytes highBytes = HighBytes::Keep);

// Nothing when a '%' lacks its digits.
std::optional<std::string> Unescape(std::string_view text);

}  // namespace kq::platform
