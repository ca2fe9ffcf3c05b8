/*
 * Turns an AbsTime into text by building one strftime pattern and formatting it once. A missing
 * date or time pattern comes from the user's locale, whose picture ConvertLocalePicture
 * translates. strftime knows no fractions of a second, so InsertFractionDigits writes them into
 * the pattern as plain digits. That has to happen before the time is broken down, because rounding
 * the fraction can carry into the seconds and from there into any other field.
 */
#include "kq/vel/osdep/AbsTimeToString.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "kq/vel/SafeInteger.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/FormatWide.h"
#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/TimeConversion.h"
#include "platform/Time.h"
#include "platform/UserLocale.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kNoDecimalSeparator{"AbsTimeToString", 280};
constexpr ThrowSite kTooManyDigits{"AbsTimeToString", 574};
constexpr ThrowSite kNoTimePicture{"GetSystemTimeFormat", 47};
constexpr ThrowSite kNoDatePicture{"GetSystemDateFormat", 47};

constexpr int32_t kTextBufferSize = 512;
constexpr int32_t kSeparatorBufferSize = 5;

struct Conversion {
  std::u16string_view run;
  std::u16string_view pattern;
};

// A run of one of these letters that is not in the table produces nothing.
constexpr std::u16string_view kPictureLetters = u"dMyhHmstg";
// Looked up by the whole run, so "ddd" gives the short weekday name and not a "dd" followed by a
// "d".
constexpr Conversion kConversions[] = {
    {u"d", u"%#d"},   {u"dd", u"%d"},  {u"ddd", u"%a"},  {u"dddd", u"%A"}, {u"M", u"%#m"},
    {u"MM", u"%m"},   {u"MMM", u"%b"}, {u"MMMM", u"%B"}, {u"y", u"%#y"},   {u"yy", u"%y"},
    {u"yyyy", u"%Y"}, {u"h", u"%#I"},  {u"hh", u"%I"},   {u"H", u"%#H"},   {u"HH", u"%H"},
    {u"m", u"%#M"},   {u"mm", u"%M"},  {u"s", u"%#S"},   {u"ss", u"%S"},   {u"t", u"%p"},
    {u"tt", u"%p"},
};

void AppendLiteral(WideString& pattern, std::u16string_view text) {
  // A literal '%' is doubled so that strftime prints it: "5%" becomes "5%%".
  for (const char16_t character : text) pattern.append(character == u'%' ? 2 : 1, character);
}

WideString PatternOfLocale(platform::LocaleItem item, ThrowSite failure) {
  char picture[kTextBufferSize];
  const int32_t count = platform::UserLocaleText(item, picture, kTextBufferSize);
  if (count < 1) throw WithLocation(WinError(), failure);
  return ConvertLocalePicture(picture, static_cast<uint32_t>(count));
}

WideString JoinWithBlank(const WideString& first, const WideString& second) {
  // The blank appears only between two parts, so leaving one out gives no stray blank at either
  // end.
  return first.empty() || second.empty() ? first + second : first + u' ' + second;
}

std::tm BreakDown(AbsTime t, ZoneMode zoneMode, bool roundToNearest) {
  if (zoneMode == ZoneMode::Utc) return AbsTimeToUtcTm(t);
  if (zoneMode == ZoneMode::LocalByFileTime) return AbsTimeToLocalTmWin32(t);
  return AbsTimeToLocalTm(t, roundToNearest);
}

// Those that strftime converts on every system, each also after the flag '#'.
constexpr std::u16string_view kConversionLetters = u"aAbBcdHIjmMpSUwWxXyYzZ";

// strftime leaves any other '%' undefined, and systems differ on it. Here it stands for itself.
WideString WithPlainPercents(std::u16string_view pattern) {
  WideString plain;
  for (size_t at = 0; at < pattern.size(); ++at) {
    plain.append(1, pattern[at]);
    if (pattern[at] != u'%') continue;
    const std::u16string_view rest = pattern.substr(at + 1);
    const size_t flag = rest.starts_with(u'#') ? 1 : 0;
    // "%%" is consumed as a pair; otherwise its second half would be taken for the start of a
    // conversion in the next round.
    if (rest.starts_with(u'%')) {
      plain.append(1, u'%');
      ++at;
    } else if (rest.size() > flag && kConversionLetters.find(rest[flag]) != rest.npos) {
      plain += rest.substr(0, flag + 1);
      at += flag + 1;
    } else {
      // Only the '%' is doubled, and the characters after it go through the loop as usual: "%Q"
      // becomes "%%Q".
      plain.append(1, u'%');
    }
  }
  return plain;
}

WideString Format(const WideString& pattern, const std::tm& time) {
  // With a blank in front no text is empty, and a length of 0 can only be a failure.
  char text[1 + kTextBufferSize];
  const AnsiString native(WithPlainPercents(pattern));
  const size_t length =
      platform::FormatCalendarTime(text, sizeof text, (" " + native).c_str(), time);
  if (length == 0) throw WithLocation(BufferOverflow());
  // Drops the blank again. For the pattern "%H" at nine o'clock the buffer holds " 09" and the
  // length is 3, so the characters from 1 up to 3 remain.
  return {text + 1, text + length};
}

}  // namespace

WideString GetSystemDateFormat() {
  return PatternOfLocale(platform::LocaleItem::ShortDatePicture, kNoDatePicture);
}

WideString GetSystemTimeFormat() {
  return PatternOfLocale(platform::LocaleItem::TimePicture, kNoTimePicture);
}

WideString GetDecimalSeparator() {
  char separator[kSeparatorBufferSize];
  if (platform::UserLocaleText(platform::LocaleItem::DecimalSeparator, separator,
                               kSeparatorBufferSize) < 1)
    throw WithLocation(WinError(), kNoDecimalSeparator);
  return WideString(separator);
}

WideString ConvertLocalePicture(const char* picture, uint32_t count) {
  // Widened first, since the second byte of a character can look like one of the letters.
  const WideString wide(picture, count == 0 ? 0 : count - 1);
  WideString pattern;
  for (std::u16string_view rest = wide; !rest.empty();) {
    size_t length = 1;
    if (rest.front() == u'\'') {
      // Quoted text is literal, so the letters in 'Uhr' are not converted. The length of 5 covers
      // both quotes. Without a closing quote, substr stops at the end of the picture.
      const std::u16string_view quoted = rest.substr(1, rest.find(u'\'', 1) - 1);
      AppendLiteral(pattern, quoted);
      length = quoted.size() + 2;
    } else if (kPictureLetters.find(rest.front()) != std::u16string_view::npos) {
      length = rest.find_first_not_of(rest.front());
      const auto* found = std::ranges::find(kConversions, rest.substr(0, length), &Conversion::run);
      if (found != std::end(kConversions)) pattern += found->pattern;
    } else {
      AppendLiteral(pattern, rest.substr(0, 1));
    }
    // The length can exceed what is left, after an open quote or when a run of letters reaches the
    // end and the search gives npos.
    rest.remove_prefix(std::min(length, rest.size()));
  }
  return pattern;
}

void InsertAfter(WideString& string, const char16_t* text, uint32_t index) {
  // Compared before 1 is added, so that the largest index can't wrap to 0.
  if (index >= string.length()) throw WithLocation(OutOfRange());
  string.insert(index + 1, text);
}

void InsertFractionDigits(WideString& pattern, AbsTime& t, uint32_t digits) {
  SafeInteger scale(1U);
  // SafeInteger throws once the power of ten leaves 32 bits, which happens at the tenth digit.
  for (uint32_t digit = 0; digit < digits; ++digit) scale *= 10;
  // For 0.9996 and three digits this is 1000, equal to the scale: the seconds go up by one and the
  // digits become 1000 % 1000, printed as "000".
  const auto rounded = static_cast<uint32_t>(std::lround(AbsTimeFractionPart(t) * uint32_t{scale}));
  // The fraction goes with the carry, or a later rounding would carry it a second time.
  const bool carries = rounded >= scale || AbsTimeSecondsPart(t) != t.high;
  if (carries && t.high != INT64_MAX) t = AbsTime(t.high + 1);

  // Room for a separator with its NUL and nine digits, the most that the scale above admits.
  char16_t fraction[kSeparatorBufferSize + std::numeric_limits<uint32_t>::digits10];
  FormatWide(fraction, u"%s%0*d", GetDecimalSeparator(), digits, rounded % scale);

  for (uint32_t at = pattern.find(u'%'); at != WideString::npos; at = pattern.find(u'%', at + 1)) {
    // Steps onto the conversion letter, past the flag if there is one. In "%%S" it lands on the
    // second '%', so the S stays ordinary text.
    at += pattern[at + 1] == u'#' ? 2 : 1;
    if (pattern[at] == u'S') InsertAfter(pattern, fraction, at);
  }
}

WideString AbsTimeToString(AbsTime t, const char16_t* datePattern, const char16_t* timePattern,
                           uint32_t fractionDigits, ZoneMode zoneMode, bool timeFirst,
                           const char16_t* suffix) {
  if (fractionDigits > kMaxFractionDigits) throw WithLocation(InvalidArgument(), kTooManyDigits);
  if (t == AbsTime::minimum()) return {};

  const WideString date = datePattern ? WideString(datePattern) : GetSystemDateFormat();
  WideString time = timePattern ? WideString(timePattern) : GetSystemTimeFormat();
  if (!time.empty()) {
    // The suffix becomes part of the pattern, so conversions in it are carried out too. With an
    // empty time pattern, the suffix and the fraction are both left out.
    time = JoinWithBlank(time, suffix);
    if (fractionDigits > 0) {
      InsertFractionDigits(time, t, fractionDigits);
      t = AbsTime(t.high);  // The fraction is in the pattern now.
    }
  }
  // Rounding to whole seconds is requested only when no digits were asked for; otherwise the
  // fraction has been rounded already, and a second rounding could show a wrong second.
  return Format(timeFirst ? JoinWithBlank(time, date) : JoinWithBlank(date, time),
                BreakDown(t, zoneMode, fractionDigits == 0));
}

}  // namespace kq::vel::osdep
