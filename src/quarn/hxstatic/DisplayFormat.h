#pragma once

#include <cstdint>

#include "kq/vel/StringBase.h"
#include "platform/Window.h"

// Numbers and times as people read them, in one of the named display formats. A format is given
// by its index, and one that does not exist counts as the general format. Formats of times take a
// day number (DayNumber.h). The texts do not depend on any locale.

constexpr uint32_t kDisplayFormatCount = 74;
constexpr uint32_t kGeneralDisplayFormat = 0;

// Writes the text with its NUL and gives its length; 0 without a buffer. A plain number that does
// not fit is tried in the general format. A value that still does not fit, or that the format
// cannot show, gives what FillOverflowStars gives. Dates can show the days 0 to 65535, elapsed
// times less than 2^31 - 1 days of either sign, hexadecimal formats what 32 bits can hold; only
// the decimal formats can show "NAN" and "INF".
int32_t FormatDisplayValue(double value, uint32_t format, char* buffer, uint32_t size);

// Writes as many '*' as fit before a NUL, at most 15, and gives minus their number.
int32_t FillOverflowStars(char* buffer, uint32_t size);

// As FormatDisplayValue with a buffer of 32 bytes, which grows while that gives stars.
int32_t FormatDisplayText(double value, uint32_t format, kq::vel::AnsiString& text);

// Writes the text of a DateTime, cut to fit, with a NUL. Gives the most characters that it would
// have written, min(size, 32) - 1, and not the length.
int32_t FormatDateTimeText(uint64_t nanoseconds, uint32_t format, char16_t* buffer, uint32_t size);

// Compares exactly. Leaves `format` as it is when no format has the name.
bool FindDisplayFormat(const char* name, uint16_t& format);
// Writes the name, cut to fit, and fills the rest of the buffer with NULs.
void GetDisplayFormatName(uint32_t format, char* buffer, uint32_t size);

enum class DateOrder { MonthFirst, DayFirst, YearFirst };
// Month first for a format that shows no date.
DateOrder DateOrderOf(uint32_t format);

// These add names to a control in the order of their indexes, and give their number.
int32_t AddDisplayFormatsToComboBox(kq::platform::WindowHandle window);
int32_t AddDisplayFormatsToListBox(kq::platform::WindowHandle window);
// Only the formats of dates and times of day.
int32_t AddDateFormatsToComboBox(kq::platform::WindowHandle window);
// Where AddDateFormatsToComboBox has put a format; 0 when it has not.
int32_t DateFormatPosition(uint32_t format);
