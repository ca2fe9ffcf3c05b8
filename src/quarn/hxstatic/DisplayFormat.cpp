/*
 * Turns a double or a count of nanoseconds into text as a row of the format table describes.
 * TextOf picks the conversion by the row's kind and gives nothing for a value that the format
 * cannot show. FormatDisplayValue then checks the length, retries plain numbers in the general
 * format, and stores the text or stars. The two functions at the end build on it: one grows its
 * buffer while the result is negative, the other widens the characters and cuts them.
 */
#include "quarn/hxstatic/DisplayFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "quarn/hxstatic/DayNumber.h"
#include "quarn/hxstatic/DisplayFormatTable.h"

namespace {

using Kind = DisplayFormat::Kind;

constexpr uint32_t kUsualBufferSize = 32;
// Holds any text: the largest double has 309 digits.
constexpr uint32_t kLargestBufferSize = 512;

std::string UpperCase(std::string text) {
  for (char& character : text) {
    if (character >= 'a' && character <= 'z') character += 'A' - 'a';
  }
  return text;
}

// The zeros go in behind a minus sign, which counts towards the width: "-5" at width 4 becomes
// "-005".
std::string PadWithZeros(std::string number, size_t width) {
  if (number.size() < width)
    number.insert(number.starts_with('-') ? 1 : 0, width - number.size(), '0');
  return number;
}

std::string Digits(uint64_t number, size_t width, int base = 10) {
  char digits[kUsualBufferSize];
  char* end = std::to_chars(digits, std::end(digits), number, base).ptr;
  return PadWithZeros(UpperCase({digits, end}), width);
}

// The runtime that these formats come from prints an exponent with its sign and three digits.
constexpr size_t kExponentDigits = 3;

std::string Decimal(double value, std::chars_format style, int precision) {
  if (std::isnan(value)) return "NAN";
  char digits[kLargestBufferSize];
  char* end = std::to_chars(digits, std::end(digits), value, style, precision).ptr;
  std::string text = UpperCase({digits, end});
  if (const size_t exponent = text.find('E'); exponent != std::string::npos) {
    // "1E+20" has its E at 1, so the count is 5 - 1 - 2 = 2, and one zero goes in at 3 to give
    // "1E+020".
    const size_t count = text.size() - exponent - 2;
    if (count < kExponentDigits) text.insert(exponent + 2, kExponentDigits - count, '0');
  }
  return text;
}

// A text fits as printed, and is shown without the exponent's leading zeros.
std::string WithoutExponentZeros(std::string text) {
  const size_t exponent = text.find('E');
  if (exponent == std::string::npos) return text;
  const size_t digits = exponent + 2;
  // The last digit stays even if it is a zero: "1E+020" becomes "1E+20", but "0E+000" becomes
  // "0E+0".
  const size_t zeros = std::min(text.find_first_not_of('0', digits), text.size() - 1) - digits;
  return text.erase(digits, zeros);
}

std::string FixedPoint(double value, int decimals) {
  return Decimal(value, std::chars_format::fixed, decimals);
}

std::optional<std::string> Hexadecimal(double value, int width) {
  const double whole = std::trunc(value);
  if (std::isnan(whole) || whole < INT32_MIN || whole > UINT32_MAX) return std::nullopt;
  // The step through int64_t is needed because converting a negative double straight to an
  // unsigned type is undefined. -1 shows as 0xFFFFFFFF, just as 4294967295 does.
  return "0x" + Digits(static_cast<uint32_t>(static_cast<int64_t>(whole)), width, 16);
}

// The hours and minutes are apart from the fields since those of an elapsed time need more room.
std::string LayOut(const DisplayFormat& format, const CalendarFields& fields, uint64_t hours,
                   uint64_t minutes) {
  const auto expand = [&](char symbol) -> std::string {
    switch (symbol) {
      case 'Y':
        return Digits(fields.year, 4);
      case 'y':
        return Digits(fields.year % 100, 2);
      case 'm':
        return Digits(fields.month, 2);
      case 'd':
        return Digits(fields.day, 2);
      case 'H':
        return Digits(hours, 2);
      case 'M':
        return Digits(minutes, 2);
      case 'S':
        return Digits(fields.second, 2);
      default:
        return {symbol};
    }
  };
  std::string text;
  for (const char symbol : format.layout) text += expand(symbol);
  // The fraction is cut and not rounded, so it cannot carry into the seconds: 678 ms with one
  // digit gives ".6".
  if (format.digits > 0)
    text.append(1, '.').append(Digits(fields.millisecond, 3), 0, format.digits);
  return text;
}

std::optional<std::string> ElapsedTime(double days, const DisplayFormat& format) {
  if (std::isnan(days) || std::abs(days) >= INT32_MAX) return std::nullopt;
  // Split without the sign, since rounding down would make -0.25 days into day -1 and 18 hours.
  // With "H:M" it shows as "-06:00".
  const DaysAndTime split = SplitDays(std::abs(days));
  const uint64_t hours = static_cast<uint64_t>(split.days) * 24 + split.hour;
  // Without an hour field the minutes take in the hours: 1.5 days are 36 hours, and so 2160
  // minutes.
  const uint64_t minutes = (format.layout.starts_with('M') ? hours * 60 : 0) + split.minute;
  const CalendarFields rest{.second = split.second, .millisecond = split.millisecond};
  return (days < 0 ? "-" : "") + LayOut(format, rest, hours, minutes);
}

std::optional<std::string> PointInTime(double dayNumber, const DisplayFormat& format) {
  if (!std::isfinite(dayNumber)) return std::nullopt;
  // The range is tested on the rounded day: a value a hair below 0 counts as day 0 and is shown,
  // one a hair below 65536 becomes day 65536 and is refused.
  const double day = SplitDays(dayNumber).days;
  if (format.kind == Kind::Date && (day < 0 || day > UINT16_MAX)) return std::nullopt;
  const CalendarFields fields = DayNumberToDate(dayNumber);
  return LayOut(format, fields, fields.hour, fields.minute);
}

// Nothing when the format cannot show the value.
std::optional<std::string> TextOf(double value, const DisplayFormat& format) {
  switch (format.kind) {
    case Kind::General:
      return Decimal(value, std::chars_format::general, format.digits);
    case Kind::Fixed:
      return FixedPoint(value, format.digits);
    case Kind::Exponent:
      return Decimal(value, std::chars_format::scientific, format.digits);
    case Kind::Padded:
      // Infinities and NaN get no zeros, else "INF" at width 5 would read "00INF".
      return PadWithZeros(FixedPoint(value, 0), std::isfinite(value) ? format.digits : 0);
    case Kind::Hours:
      return FixedPoint(value * 24, format.digits);
    case Kind::Minutes:
      return FixedPoint(value * 1440, format.digits);
    case Kind::Seconds:
      return FixedPoint(value * 86400, format.digits);
    case Kind::Hexadecimal:
      return Hexadecimal(value, format.digits);
    case Kind::Elapsed:
      return ElapsedTime(value, format);
    case Kind::TimeOfDay:
    case Kind::Date:
      return PointInTime(value, format);
  }
  return std::nullopt;
}

// Hours, minutes and seconds are left out because the general format would show the unscaled
// number of days in their place.
bool FallsBackToGeneral(Kind kind) {
  return kind == Kind::Fixed || kind == Kind::Exponent || kind == Kind::Padded;
}

int32_t Store(std::string_view text, char* buffer) {
  buffer[text.copy(buffer, text.size())] = '\0';
  return static_cast<int32_t>(text.size());
}

}  // namespace

int32_t FormatDisplayValue(double value, uint32_t format, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  const DisplayFormat* chosen = &DisplayFormatAt(format);
  std::optional<std::string> text = TextOf(value, *chosen);
  // Equal sizes do not fit, as the NUL needs a place. 123456789012 as "0.00" has 15 characters;
  // with a size of 14 it becomes "1.23457E+011", whose 12 do fit.
  if (text && text->size() >= size && FallsBackToGeneral(chosen->kind)) {
    chosen = &DisplayFormatAt(kGeneralDisplayFormat);
    text = TextOf(value, *chosen);
  }
  if (!text || text->size() >= size) return FillOverflowStars(buffer, size);
  // This comes after the length tests, which count the padded exponent: "1.23457E+011" needs a
  // size of 13 although 11 characters are stored.
  const bool hasExponent = chosen->kind == Kind::General || chosen->kind == Kind::Exponent;
  return Store(hasExponent ? WithoutExponentZeros(*text) : *text, buffer);
}

int32_t FillOverflowStars(char* buffer, uint32_t size) {
  constexpr std::string_view kStars = "***************";
  if (!buffer || size == 0) return 0;
  return -Store(kStars.substr(0, size - 1), buffer);
}

int32_t FormatDisplayText(double value, uint32_t format, kq::vel::AnsiString& text) {
  char buffer[kLargestBufferSize];
  int32_t result = -1;
  // Plain numbers have already fallen back to the general format at 32 bytes, so growing serves
  // huge values in hours, minutes or seconds. A value that the format cannot show runs through all
  // the sizes and ends as 15 stars and -15.
  for (uint32_t size = kUsualBufferSize; result < 0 && size <= kLargestBufferSize; size *= 2)
    result = FormatDisplayValue(value, format, buffer, size);
  text = buffer;
  return result;
}

int32_t FormatDateTimeText(uint64_t nanoseconds, uint32_t format, char16_t* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  char narrow[kUsualBufferSize];
  // Made at full size first, so that a short target cuts the text and does not get stars:
  // "12:34:56" with a size of 6 becomes "12:34".
  FormatDisplayValue(NanosecondsToDays(nanoseconds), format, narrow, kUsualBufferSize);
  const uint32_t room = std::min(size, kUsualBufferSize) - 1;
  // Every format writes plain ASCII.
  *std::ranges::copy(std::string_view(narrow).substr(0, room), buffer).out = u'\0';
  return static_cast<int32_t>(room);
}
