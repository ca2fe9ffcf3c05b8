#pragma once

#include <cstdint>

// Read back what people type in the display formats. Texts end with a NUL, and a null pointer is
// the empty text. Each parser tells whether it took the whole text, and writes its result only
// then. Times come out in days (DayNumber.h). Only ParseBoolText depends on a locale.

// A decimal number with optional sign, fraction and exponent, or "0x" and hexadecimal digits.
bool ParseNumberText(const char* text, double& number);
bool ParseNumberText(const char16_t* text, double& number);

// [[[days:]hours:]minutes:]seconds[.fraction], of which the first field may have any size. A text
// of only blanks, or none, is 0.
bool ParseDurationText(const char* text, double& days);

// hour:minute[:second]
bool ParseTimeOfDayText(const char* text, double& days);

// A date of the years 1900 to 2078, in the order of the display format `format`, and optionally a
// blank and a time of day. Its fields are separated by '/' or by '-'; month-first formats take '-'
// as year-month-day. A date without a year lies in the current one, and a year below 100 within 50
// years of that. The current year is read once in the life of the process.
bool ParseDateText(const char* text, double& dayNumber, uint32_t format);
bool ParseDateText(const char* text, double& dayNumber, uint32_t format, uint16_t currentYear);

// A duration, else a date with the month first.
bool ParseDurationOrDateText(const char* text, double& days);
bool ParseDurationOrDateText(const char16_t* text, double& days);

// The same, truncated to whole seconds. Fails also when the count does not fit.
bool ParseDurationOrDateToNanoseconds(const char* text, uint64_t& nanoseconds);
bool ParseDurationOrDateToNanoseconds(const char16_t* text, uint64_t& nanoseconds);

// A number, else a duration, else a date. Fails for the empty text.
bool ParseValueText(const char* text, double& value, uint32_t format);

// One of a fixed list of words, such as "on", "yes", "off" and "no", in any case.
bool ParseBoolText(const char* text, bool& value);
bool ParseBoolText(const char16_t* text, bool& value);
