#pragma once

#include <string>

#include "kq/vel/TextView.h"

namespace kq::vel::osdep {

struct OSVersion;

// -1, 0 or 1 in the system's order, ignoring case. A comparison that fails counts as equal.
int CompareNoCase(WideView a, WideView b);
int CompareNoCase(AnsiView a, AnsiView b);
int CompareNoCase(const char16_t* a, const char16_t* b);
int CompareNoCase(const char* a, const char* b);

// The same as on the given system. Windows 2000 compares a character at a time, and first sets
// the process's character-type locale.
int CompareNoCase(WideView a, WideView b, const OSVersion& version);
int CompareNoCase(AnsiView a, AnsiView b, const OSVersion& version);

// Bytes that are the same for two texts exactly when CompareNoCase finds them equal, and that sort
// as the texts do: the key of a hash table or an index. They differ from system to system.
std::string NoCaseKey(WideView text);

// The order of std::map<WideString, T, LessNoCase>, in which a view can be looked up.
struct LessNoCase {
  using is_transparent = void;
  bool operator()(WideView a, WideView b) const { return CompareNoCase(a, b) < 0; }
};

// Compares unit by unit with the runtime library's case mapping. When one text is a prefix of the
// other, the result is the difference of their lengths.
int CompareUnitsNoCase(WideView a, WideView b);
int CompareUnitsNoCase(AnsiView a, AnsiView b);

// -1, 0 or 1 for a result of platform::CompareTextNoCase.
int ComparisonSign(int systemResult) noexcept;

}  // namespace kq::vel::osdep
