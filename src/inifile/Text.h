#pragma once

// The text forms of names and values. None of them depends on the process's locale, so that a file
// means the same to every program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kq::ini {

std::string_view Trim(std::string_view text);

// The character that both opens and closes the text, or 0.
char EnclosingCharacter(std::string_view text);

// A number with the sign of a - b. Unless caseSensitive, surrounding white space is ignored too.
int CompareNames(std::string_view a, std::string_view b, bool caseSensitive);

// \t, \n, \", \\ and, for the other control characters, \x with two hexadecimal digits.
std::string Escape(std::string_view text);

// A backslash that begins no escape is dropped, unless it ends the text.
std::string Unescape(std::string_view text);

std::optional<int32_t> ParseInt(std::string_view text);
std::optional<uint32_t> ParseUInt(std::string_view text);
// What strtod takes whole and without error in the "C" locale.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace kq::ini
