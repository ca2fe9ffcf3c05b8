#include "inifile/Text.h"

#include <algorithm>
#include <charconv>

namespace kq::ini {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr unsigned char kDelete = 0x7F;

// A character of the first list is written as a backslash and its partner in the second.
constexpr std::string_view kEscapedCharacters = "\t\n\"\\";
constexpr std::string_view kEscapeLetters = "tn\"\\";

int Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool Consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

template <typename T, typename Format>
std::optional<T> ParseWhole(std::string_view text, Format format) {
  T value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, format);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (Consume(text, "+") && text.starts_with('-')) return std::nullopt;
  return ParseWhole<T>(text, 10);
}

}  // namespace

std::string_view Trim(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

char EnclosingCharacter(std::string_view text) {
  return text.size() >= 2 && text.front() == text.back() ? text.front() : 0;
}

int CompareNames(std::string_view a, std::string_view b, bool caseSensitive) {
  if (caseSensitive) return a.compare(b);
  a = Trim(a);
  b = Trim(b);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (const int difference = Upper(a[i]) - Upper(b[i])) return difference;
  }
  return static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size());
}

std::string Escape(std::string_view text) {
  std::string result;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (const size_t known = kEscapedCharacters.find(c); known != std::string_view::npos) {
      result += {'\\', kEscapeLetters[known]};
    } else if (byte < ' ' || byte == kDelete) {
      result += {'\\', 'x', kHexDigits[byte / 16], kHexDigits[byte % 16]};
    } else {
      result += c;
    }
  }
  return result;
}

std::string Unescape(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    const char letter = text[++i];
    const std::string_view digits = text.substr(i + 1, 2);
    const auto byte =
        letter == 'x' && digits.size() == 2 ? ParseWhole<uint8_t>(digits, 16) : std::nullopt;
    if (byte) {
      result += static_cast<char>(*byte);
      i += digits.size();
    } else {
      const size_t known = kEscapeLetters.find(letter);
      result += known == std::string_view::npos ? letter : kEscapedCharacters[known];
    }
  }
  return result;
}

std::optional<int32_t> ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }

std::optional<uint32_t> ParseUInt(std::string_view text) { return ParseInteger<uint32_t>(text); }

std::optional<double> ParseDouble(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  const bool negative = !Consume(text, "+") && Consume(text, "-");
  const bool hexadecimal = Consume(text, "0x") || Consume(text, "0X");
  if (text.starts_with('-')) return std::nullopt;
  const auto magnitude =
      ParseWhole<double>(text, hexadecimal ? std::chars_format::hex : std::chars_format::general);
  if (magnitude && negative) return -*magnitude;
  return magnitude;
}

}  // namespace kq::ini
