#include "platform/posix/Unicode.h"

#include <bit>
#include <cstdint>

namespace kq::platform {
namespace {

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kSurrogateCount = 0x400;  // Of each half.

// The first character that needs a sequence of 1, 2, 3 and 4 bytes.
constexpr char32_t kFirstOfSize[] = {0, 0x80, 0x800, kFirstPaired};

constexpr bool IsScalar(char32_t c) {
  return c < kFirstHighSurrogate || (c > kLastSurrogate && c < kMalformedByte);
}

}  // namespace

char32_t TakeCharacter(std::u16string_view& text) noexcept {
  const char32_t first = text.front();
  text.remove_prefix(1);
  if (text.empty()) return first;

  const char32_t high = first - kFirstHighSurrogate;
  const char32_t low = text.front() - kFirstLowSurrogate;
  if (high >= kSurrogateCount || low >= kSurrogateCount) return first;
  text.remove_prefix(1);
  return kFirstPaired + high * kSurrogateCount + low;
}

char32_t TakeCharacter(std::string_view& text) noexcept {
  const auto lead = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  const int size = std::countl_one(lead);
  if (size == 0) return lead;

  const char32_t malformed = kMalformedByte + lead;
  const auto following = static_cast<size_t>(size - 1);
  if (size == 1 || size > 4 || following > text.size()) return malformed;
  char32_t character = lead & (0x7F >> size);
  for (const char byte : text.substr(0, following)) {
    if ((byte & 0xC0) != 0x80) return malformed;
    character = character << 6 | (byte & 0x3F);
  }
  if (character < kFirstOfSize[following] || !IsScalar(character)) return malformed;
  text.remove_prefix(following);
  return character;
}

void AppendUtf8(char32_t character, std::string& text) {
  int following = 0;
  while (following < 3 && character >= kFirstOfSize[following + 1]) ++following;
  const char32_t leadBits = following == 0 ? 0 : 0xFF80 >> following;
  text += static_cast<char>(leadBits | character >> (6 * following));
  while (following-- > 0) text += static_cast<char>(0x80 | (character >> (6 * following) & 0x3F));
}

void AppendUtf16(char32_t character, std::u16string& text) {
  if (character < kFirstPaired) {
    text += static_cast<char16_t>(character);
    return;
  }
  const char32_t offset = character - kFirstPaired;
  text += static_cast<char16_t>(kFirstHighSurrogate + offset / kSurrogateCount);
  text += static_cast<char16_t>(kFirstLowSurrogate + offset % kSurrogateCount);
}

std::string ToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    AppendUtf8(IsScalar(character) ? character : kReplacement, result);
  }
  return result;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    AppendUtf16(IsScalar(character) ? character : kReplacement, result);
  }
  return result;
}

}  // namespace kq::platform
