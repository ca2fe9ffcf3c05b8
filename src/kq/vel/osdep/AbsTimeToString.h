#pragma once

#include <cstdint>

#include "kq/vel/AbsTime.h"
#include "kq/vel/StringBase.h"

// Times as text. A picture is the locale's description of a layout ("dd.MM.yyyy"); a pattern is
// strftime's ("%d.%m.%Y"), with the flag '#' to drop leading zeros. Its conversions are those that
// every system has: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z and %%; any
// other '%' stands for itself.
namespace kq::vel::osdep {

// TimeConversion.h describes the two sources of local time.
enum class ZoneMode : uint32_t { Utc = 0, Local = 1, LocalByFileTime = 2 };

constexpr uint32_t kMaxFractionDigits = 3;

// The date and the time of day, with a blank between them; empty for the minimum time. A null
// pattern stands for that of the user's locale, and an empty one leaves its part out. `suffix`
// follows the time of day after a blank. Throws InvalidArgument for too many digits, OutOfRange
// outside the years 1601 to 9999 and BufferOverflow for a text of 512 bytes or more.
WideString AbsTimeToString(AbsTime t, const char16_t* datePattern = nullptr,
                           const char16_t* timePattern = nullptr,
                           uint32_t fractionDigits = kMaxFractionDigits,
                           ZoneMode zoneMode = ZoneMode::Local, bool timeFirst = false,
                           const char16_t* suffix = nullptr);

// From the user's locale, the first two as patterns. They throw WinError.
WideString GetSystemDateFormat();
WideString GetSystemTimeFormat();
WideString GetDecimalSeparator();

// The pattern for a picture in the ANSI code page, of `count` bytes with its NUL.
WideString ConvertLocalePicture(const char* picture, uint32_t count);

// Puts the decimal separator and the rounded fraction of `t` after each "%S" and "%#S". When the
// fraction rounds up to one, `t` becomes the next whole second. Throws OutOfRange for more than
// nine digits.
void InsertFractionDigits(WideString& pattern, AbsTime& t, uint32_t digits);

// Inserts `text` after the character at `index`. Throws OutOfRange when there is none.
void InsertAfter(WideString& string, const char16_t* text, uint32_t index);

}  // namespace kq::vel::osdep
