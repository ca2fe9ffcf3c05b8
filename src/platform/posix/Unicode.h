#pragma once

#include <string>
#include <string_view>

namespace kq::platform {

// Standard UTF-8, the system's narrow text. What is malformed becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

// Takes the first character off a text that is not empty. A lone surrogate is returned as it is;
// a byte that starts no valid sequence as kMalformedByte plus its value.
inline constexpr char32_t kMalformedByte = 0x110000;
char32_t TakeCharacter(std::u16string_view& text) noexcept;
char32_t TakeCharacter(std::string_view& text) noexcept;

void AppendUtf8(char32_t character, std::string& text);
void AppendUtf16(char32_t character, std::u16string& text);

// Unicode's simple case folding.
char32_t FoldCase(char32_t character) noexcept;

constexpr char32_t FoldAscii(char32_t character) noexcept {
  return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
}

}  // namespace kq::platform
