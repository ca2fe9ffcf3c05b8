/*
 * Reads typed text back into numbers, days, nanoseconds and truth values. A Scanner eats the text
 * from the front; Number, Duration, TimeOfDay and Date check the grammar and the ranges and give
 * an empty optional on failure. The public functions store a result only when there is one, which
 * lets them try one grammar after another. Times stay in TimeFields until the end, where they
 * become days or whole seconds.
 */
#include "quarn/hxstatic/DisplayParsers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "kq/vel/AbsTime.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/osdep/CompareNoCase.h"
#include "kq/vel/osdep/TimeConversion.h"
#include "quarn/hxstatic/DayNumber.h"
#include "quarn/hxstatic/DisplayFormat.h"

using kq::vel::AnsiString;
using kq::vel::AnsiView;

namespace {

// Takes a text apart from its front.
class Scanner {
 public:
  // Keeps a view and copies nothing, so the text must outlive the scanner.
  explicit Scanner(AnsiView text) : rest_(text) {}

  std::string_view rest() const { return rest_; }
  bool atEnd() const { return rest_.empty(); }
  bool sawDigit() const { return sawDigit_; }

  // Takes the next character if it is one of `choices`, and gives it; else 0.
  char take(std::string_view choices) {
    if (atEnd() || choices.find(rest_.front()) == std::string_view::npos) return 0;
    const char taken = rest_.front();
    rest_.remove_prefix(1);
    return taken;
  }

  // Gives the number of times that `character` came.
  size_t skip(char character) {
    // When nothing else follows, the search gives npos, and the minimum turns that into all that
    // is left.
    const size_t count = std::min(rest_.find_first_not_of(character), rest_.size());
    rest_.remove_prefix(count);
    return count;
  }

  // These two add the digits that come next to `number`, and tell whether there were any.
  bool whole(double& number, int base = 10) {
    return forEachDigit(base, [&](int digit) { number = number * base + digit; });
  }
  bool fraction(double& number) {
    double scale = 1;
    return forEachDigit(10, [&](int digit) {
      scale /= 10;
      number += digit * scale;
    });
  }

  // Numbers with `separator` between them, as many as come and fit; one without digits is 0.
  size_t fields(char separator, std::span<double> numbers) {
    // The first field counts even when it is empty, so `numbers` needs at least one element, and
    // its elements must start at 0 because whole() builds on what is there. ":30" gives two
    // fields, 0 and 30. A separator after the last element stays in the text, and the caller's
    // check for the end then fails.
    size_t count = 0;
    do {
      whole(numbers[count++]);
    } while (count < numbers.size() && take({&separator, 1}));
    return count;
  }

 private:
  template <class Action>
  bool forEachDigit(int base, Action action) {
    bool any = false;
    // The character '0' is not the value 0, so a zero digit does not end the loop.
    while (const char digit = take(base == 10 ? "0123456789" : "0123456789ABCDEFabcdef")) {
      action(digit <= '9' ? digit - '0' : digit - (digit >= 'a' ? 'a' : 'A') + 10);
      any = sawDigit_ = true;
    }
    return any;
  }

  std::string_view rest_;
  bool sawDigit_ = false;
};

// Kept in fields, because a whole number of seconds does not survive a division into days.
struct TimeFields {
  double days = 0;
  double hours = 0;
  double minutes = 0;
  double seconds = 0;

  double inDays() const { return days + hours / 24 + minutes / 1440 + seconds / 86400; }
  double inWholeSeconds() const {
    // Only the seconds can have a fraction, so only they are rounded down: 1:02:03.7 gives (1 * 60
    // + 2) * 60 + 3 = 3723.
    return ((days * 24 + hours) * 60 + minutes) * 60 + std::floor(seconds);
  }
};

double TimesPowerOfTen(double number, bool negative, double exponent) {
  if (number == 0) return 0;  // However large the power.
  double power = negative ? 0.1 : 10;
  // Squares the power for each bit of the exponent: 5 is binary 101, so the number is multiplied
  // by 10 and by 10^4. The cap keeps the cast defined for an exponent of any length, and 65535 is
  // already far beyond the range of a double.
  for (auto bits = static_cast<uint32_t>(std::min<double>(exponent, UINT16_MAX)); bits != 0;
       bits >>= 1) {
    if (bits & 1) number *= power;
    power *= power;
  }
  return number;
}

std::optional<double> Number(AnsiView text) {
  Scanner scanner(text);
  scanner.skip(' ');
  const char sign = scanner.take("+-");
  double number = 0;

  // Zeros are taken apart here to find the "0x" prefix. A sign rules that out, so "0x1F" is 31 but
  // "-0x1F" fails at the x.
  const bool zeros = !sign && scanner.skip('0') > 0;
  if (zeros && scanner.take("xX")) {
    if (!scanner.whole(number, 16) || !scanner.atEnd()) return std::nullopt;
    return number;
  }

  // Zeros without a sign are no whole part yet: they can't have a bare point or blanks after them.
  bool complete = scanner.whole(number);
  // Digits on one side of the point are enough: "5." and ".5" are both taken, "." is not.
  if (scanner.take(".")) {
    complete |= scanner.fraction(number);
    if (!complete) return std::nullopt;
  }
  if (!complete && !zeros) return std::nullopt;

  if (scanner.take("eE")) {
    const bool negative = scanner.take("+-") == '-';
    double exponent = 0;
    // An "e" must have digits after it, so "1e" and "1e+" fail.
    if (!scanner.whole(exponent)) return std::nullopt;
    number = TimesPowerOfTen(number, negative, exponent);
    complete = true;
  }
  if (complete) scanner.skip(' ');
  // NaN is what remains of too many digits with too small a power.
  if (!scanner.atEnd() || std::isnan(number)) return std::nullopt;
  return sign == '-' ? -number : number;
}

std::optional<TimeFields> Duration(AnsiView text) {
  Scanner scanner(text);
  scanner.skip(' ');
  // Decided before the fields are read, because the test for a digit below would refuse a blank
  // text.
  if (scanner.atEnd()) return TimeFields();

  std::array<double, 4> fields{};
  const size_t count = scanner.fields(':', fields);
  if (scanner.take(".")) scanner.fraction(fields[count - 1]);
  scanner.skip(' ');
  if (!scanner.atEnd() || !scanner.sawDigit()) return std::nullopt;

  // The last field is the seconds, whatever the number of fields.
  std::rotate(fields.begin(), fields.begin() + count, fields.end());
  // Rotating by the count moves the typed fields to the end: "1:30" is read as {1, 30, 0, 0} and
  // becomes {0, 0, 1, 30}, which is 90 seconds.
  const TimeFields time{fields[0], fields[1], fields[2], fields[3]};
  // A field is limited only if another stands before it: "90:00" is an hour and a half, but "1:90"
  // fails.
  if ((count > 1 && time.seconds >= 60) || (count > 2 && time.minutes >= 60) ||
      (count > 3 && time.hours >= 24))
    return std::nullopt;
  return time;
}

std::optional<TimeFields> TimeOfDay(AnsiView text) {
  Scanner scanner(text);
  scanner.skip(' ');
  std::array<double, 3> fields{};
  const size_t count = scanner.fields(':', fields);
  scanner.skip(' ');
  const TimeFields time{0, fields[0], fields[1], fields[2]};
  // At least two fields are needed, so "7" fails, while "7:30" leaves the seconds at 0. There is
  // no fraction here: a point stays in the text and fails the check for the end.
  if (!scanner.atEnd() || !scanner.sawDigit() || count < 2 || time.hours >= 24 ||
      time.minutes >= 60 || time.seconds >= 60)
    return std::nullopt;
  return time;
}

uint16_t CurrentYear() {
  constexpr uint16_t kEarliestYear = 1988;
  // A clock that gives an earlier year counts as 1988, so the hundred years for short years begin
  // no earlier than 1938, inside the calendar.
  static const uint16_t year = std::max(
      kq::vel::osdep::AbsTimeToLocalSystemTime(kq::vel::AbsTime::now(), true).year, kEarliestYear);
  return year;
}

// These stay doubles because a typed field can have any size; DayNumberOf checks the ranges before
// it narrows them.
struct DateFields {
  double year;
  double month;
  double day;
};

DateFields InOrder(const std::array<double, 3>& fields, DateOrder order) {
  if (order == DateOrder::YearFirst) return {fields[0], fields[1], fields[2]};
  if (order == DateOrder::DayFirst) return {fields[2], fields[1], fields[0]};
  return {fields[2], fields[0], fields[1]};
}

std::optional<uint16_t> DayNumberOf(DateFields date, uint16_t currentYear) {
  if (date.year < 100) {
    const int earliest = currentYear - 50;
    // Gives the one year from `earliest` to `earliest` + 99 that ends in the typed digits. For
    // 2024 `earliest` is 1974: 74 gives 1974, and 30 gives 1974 + (30 + 100 - 74) % 100 = 2030.
    date.year = earliest + (static_cast<int>(date.year) + 100 - earliest % 100) % 100;
  }
  // Must come before the casts, which are undefined for values that don't fit. Month 0 passes
  // here, but has 0 days and so fails the test of the day.
  if (date.year < CalendarFields::kFirstYear || date.year > CalendarFields::kLastWholeYear ||
      date.month > 12)
    return std::nullopt;
  const auto year = static_cast<uint16_t>(date.year);
  const auto month = static_cast<uint16_t>(date.month);
  if (date.day < 1 || date.day > DaysInMonth(month, year)) return std::nullopt;
  return DateToDayNumber(static_cast<uint16_t>(date.day), month, year);
}

std::optional<TimeFields> Date(AnsiView text, DateOrder order, uint16_t currentYear) {
  const char separator = text.find('-') == AnsiView::npos ? '/' : '-';
  Scanner scanner(text);
  scanner.skip(' ');
  std::array<double, 3> fields{};
  const size_t count = scanner.fields(separator, fields);
  // The count is tested first: a blank text has one field, and the search for its first other
  // character would give no valid index.
  if (count < 2 || text[text.find_first_not_of(' ')] == separator) return std::nullopt;

  std::optional<TimeFields> time = TimeFields();
  // One blank must part the date from the time, and a time must follow it. TimeOfDay then checks
  // the rest up to its end.
  if (!scanner.atEnd()) time = scanner.take(" ") ? TimeOfDay(scanner.rest()) : std::nullopt;

  DateFields date = InOrder(fields, order);
  if (separator == '-' && order != DateOrder::YearFirst) {
    // Dashes say that the year comes first, in the place of the month.
    if (date.month < CalendarFields::kFirstYear) return std::nullopt;
    // With the month first, "2024-05-17" was put in order as month 2024, day 5, year 17. This
    // moves each number to its place.
    date = {.year = date.month, .month = date.day, .day = date.year};
  }
  if (count == 2) date.year = currentYear;

  const std::optional<uint16_t> day = DayNumberOf(date, currentYear);
  if (!time || !day) return std::nullopt;
  time->days = *day;
  return time;
}

std::optional<TimeFields> DurationOrDate(AnsiView text, DateOrder order) {
  // The two cannot be confused, as a duration has no '/' or '-' and a date needs one. "12:30" is
  // thus 12 minutes and 30 seconds, not half past twelve.
  const std::optional<TimeFields> duration = Duration(text);
  return duration ? duration : Date(text, order, CurrentYear());
}

bool StoreDays(const std::optional<TimeFields>& time, double& days) {
  if (time) days = time->inDays();
  return time.has_value();
}

// The whole text must equal a word apart from case, so blanks around it make it fail. `value` is
// written only on a match.
template <class Char>
bool ParseBool(const Char* text, bool& value) {
  using String = kq::vel::StringBase<Char, kq::vel::AnsiEncoding>;
  struct Word {
    const char* text;
    bool value;
  };
  static constexpr Word kWords[] = {
      {"on", true},
      {"yes", true},
      {"y", true},
      {"true", true},
      {"t", true},
      {"it just works", true},
      {"unbelievable!", true},
      {"off", false},
      {"no", false},
      {"n", false},
      {"false", false},
      {"nil", false},
      {"yeah, right", false},
  };
  if (!text || !*text) return false;
  for (const Word& word : kWords) {
    if (kq::vel::osdep::CompareNoCase(text, String(word.text).c_str()) != 0) continue;
    value = word.value;
    return true;
  }
  return false;
}

}  // namespace

bool ParseNumberText(const char* text, double& number) {
  const std::optional<double> parsed = Number(text);
  if (parsed) number = *parsed;
  return parsed.has_value();
}

bool ParseNumberText(const char16_t* text, double& number) {
  // The converted string lives until the end of the full expression, and so through the call.
  return ParseNumberText(AnsiString(text).c_str(), number);
}

bool ParseDurationText(const char* text, double& days) { return StoreDays(Duration(text), days); }

bool ParseTimeOfDayText(const char* text, double& days) { return StoreDays(TimeOfDay(text), days); }

bool ParseDateText(const char* text, double& dayNumber, uint32_t format) {
  return ParseDateText(text, dayNumber, format, CurrentYear());
}

bool ParseDateText(const char* text, double& dayNumber, uint32_t format, uint16_t currentYear) {
  return StoreDays(Date(text, DateOrderOf(format), currentYear), dayNumber);
}

bool ParseDurationOrDateText(const char* text, double& days) {
  return StoreDays(DurationOrDate(text, DateOrder::MonthFirst), days);
}

bool ParseDurationOrDateText(const char16_t* text, double& days) {
  return ParseDurationOrDateText(AnsiString(text).c_str(), days);
}

bool ParseDurationOrDateToNanoseconds(const char* text, uint64_t& nanoseconds) {
  constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
  constexpr uint64_t kMostSeconds = UINT64_MAX / kNanosecondsPerSecond;
  const std::optional<TimeFields> time = DurationOrDate(text, DateOrder::MonthFirst);
  // Tested before the cast and the product, as neither could hold a larger count. The limit is
  // 18446744073 seconds; dates up to 2078 stay far below it, so only a long duration fails here.
  if (!time || time->inWholeSeconds() > kMostSeconds) return false;
  nanoseconds = static_cast<uint64_t>(time->inWholeSeconds()) * kNanosecondsPerSecond;
  return true;
}

bool ParseDurationOrDateToNanoseconds(const char16_t* text, uint64_t& nanoseconds) {
  return ParseDurationOrDateToNanoseconds(AnsiString(text).c_str(), nanoseconds);
}

bool ParseValueText(const char* text, double& value, uint32_t format) {
  // Needed because Duration takes the empty text as 0. A text of blanks gets past this and does
  // give 0.
  if (AnsiView(text).empty()) return false;
  // The number comes first, so "5" is 5 and not five seconds, while "1:30" is no number and gives
  // 90 / 86400 days.
  return ParseNumberText(text, value) ||
         StoreDays(DurationOrDate(text, DateOrderOf(format)), value);
}

bool ParseBoolText(const char* text, bool& value) { return ParseBool(text, value); }

bool ParseBoolText(const char16_t* text, bool& value) { return ParseBool(text, value); }
