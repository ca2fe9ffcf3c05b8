/*
 * Turns each input into text and checks the display parsers against strtod and against the
 * formatting code. What a parser of times or dates accepts is shown again, and that text must
 * parse to the same value, within a millisecond for durations. The raw bytes also serve as a value
 * to format into a small buffer. A text that a parser refuses just skips its check.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/Require.h"
#include "quarn/hxstatic/DisplayFormat.h"
#include "quarn/hxstatic/DisplayParsers.h"

namespace {

using kq::test::Require;

constexpr uint32_t kElapsedMilliseconds = 39;
constexpr uint32_t kTimeOfDay = 45;
constexpr uint32_t kFullDates[] = {66, 69, 72};
constexpr double kMillisecond = 1.0 / 86'400'000;

kq::vel::AnsiString Shown(double value, uint32_t format) {
  kq::vel::AnsiString text;
  Require(FormatDisplayText(value, format, text) > 0, "what was read can be shown");
  return text;
}

void CheckNumber(const std::string& text) {
  double number = 0;
  if (!ParseNumberText(text.c_str(), number)) return;
  Require(!std::isnan(number), "a number is no NaN");
  // Longer texts and extreme powers may leave the range of a double on the way.
  const double expected = std::strtod(text.c_str(), nullptr);
  // Zero is left out here too, being below 1e-200, as the tolerance is relative to the expected
  // number.
  if (text.size() > 40 || std::abs(expected) > 1e200 || std::abs(expected) < 1e-200) return;
  Require(std::abs(number - expected) <= std::abs(expected) * 1e-12, "strtod agrees");
}

void CheckTimes(const char* text) {
  double days = 0;
  double again = 0;
  if (ParseDurationText(text, days) && days < 1e5) {
    Require(ParseDurationText(Shown(days, kElapsedMilliseconds).c_str(), again) &&
                std::abs(again - days) <= kMillisecond,
            "a duration reads back");
  }
  if (ParseTimeOfDayText(text, days)) {
    Require(ParseTimeOfDayText(Shown(days, kTimeOfDay).c_str(), again) && again == days,
            "a time of day reads back");
  }
  for (const uint32_t format : kFullDates) {
    if (!ParseDateText(text, days, format)) continue;
    Require(ParseDateText(Shown(days, format).c_str(), again, format) && again == days,
            "a date reads back");
  }
  if (uint64_t nanoseconds = 0; ParseDurationOrDateToNanoseconds(text, nanoseconds)) {
    // The seconds may exceed the nanoseconds by -0.001 to 1.001, as the fraction is dropped: 1.7 s
    // against 1 s gives |1.7 - 1 - 0.5| = 0.2.
    Require(ParseDurationOrDateText(text, days) &&
                std::abs(days * 86400 - static_cast<double>(nanoseconds) / 1e9 - 0.5) < 0.501,
            "nanoseconds are the whole seconds of the days");
  }
}

// The same bytes as a value, a format and the size of a buffer.
void CheckFormatting(const uint8_t* data, size_t size) {
  double value = 0;
  // Ten bytes are needed: eight for the value, one for the format and one for the buffer's size,
  // which can't be 0 as strlen needs a terminator.
  if (size < sizeof value + 2 || data[sizeof value + 1] == 0) return;
  std::memcpy(&value, data, sizeof value);
  std::vector<char> buffer(data[sizeof value + 1], '?');
  const int32_t result =
      FormatDisplayValue(value, data[sizeof value], buffer.data(), buffer.size());
  // The result may be negative, so only its magnitude is compared.
  Require(std::strlen(buffer.data()) == static_cast<size_t>(std::abs(result)),
          "the result is the text's length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(data, data + size);
  CheckNumber(text);
  CheckTimes(text.c_str());
  CheckFormatting(data, size);
  bool truth = false;
  double value = 0;
  Require(!ParseBoolText(text.c_str(), truth) || !ParseValueText(text.c_str(), value, 0),
          "no word is also a value");
  return 0;
}
