#pragma once

// The grammar of variable URLs:
//
//   URL              = absolute | machine-relative | rooted | relative
//   absolute         = "\\" host "\" name [ "\" path ]
//   machine-relative = "\\.\" name [ "\" path ]
//   rooted           = "\" [ "..\" ] path
//   relative         = { "..\" } path
//   path             = name { separator name } [ separator ]
//   separator        = "\" | "."
//   name             = plain | "'" { any unit but "'" | "''" } "'"
//
// A plain name holds no separator, apostrophe, CR or LF. The scanners never throw.

#include <cstdint>
#include <string_view>

#include "kq/vel/StringBase.h"

namespace kq::vel {

enum class URLKind : uint32_t {
  Absolute = 1,         // \\machine\process\path
  MachineRelative = 2,  // \\.\process\path
  Rooted = 3,           // \path
  Relative = 4,         // path
};

enum class ScanStatus : int32_t {
  Complete = 0,
  NoMatch = 1,  // Of one alternative; ScanURL never gives it.

  // The text is well formed, but stops early.
  NoPath = 2,
  NoMachine = 3,
  NoProcess = 4,

  ThirdBackslash = 5,
  NotAbsolute = 6,
  BadMachineEnd = 7,
  DoubledSeparator = 8,
  BadProcessEnd = 9,
  BadPrefix = 10,
  UnexpectedCharacter = 11,
  EmptyName = 12,
  BadMachineStart = 13,
  UnclosedQuote = 14,
};

// Advances the cursor over as much of a URL as is well formed. The spans point into the text,
// quotes included; those of parts that the text lacks are empty.
ScanStatus ScanURL(const char16_t*& cursor, const char16_t* end, std::u16string_view& machine,
                   std::u16string_view& process, std::u16string_view& path);

// Advances the cursor over the longest host name, which is then [hostBegin, hostEnd).
ScanStatus ScanHostName(const char16_t*& cursor, const char16_t* end, const char16_t*& hostBegin,
                        const char16_t*& hostEnd);

// Finds the component with which the text begins, after one separator if there is one: "..", or a
// name with its quotes. A '.' that ends the text belongs to the name before it. With machineFirst,
// two leading backslashes introduce a machine, "." or a host name. False when there is none.
bool ScanNextComponent(WideView text, const char16_t*& begin, const char16_t*& end,
                       bool machineFirst);

constexpr bool IsURLSeparator(char16_t unit) { return unit == u'\\' || unit == u'.'; }

// Whether the unit may stand in a host name between its dots.
bool IsHostNameChar(char16_t unit);

bool NameNeedsQuoting(WideView name);

// The kind that the first characters announce, whether or not the rest is well formed.
URLKind URLKindFromText(WideView text);

// The text with which URLs of this kind begin; "ERROR" for a value that is no kind.
WideString URLKindPrefix(URLKind kind);

}  // namespace kq::vel
