/*
 * Orders texts without regard to case, by the system's comparison or by the runtime library's
 * mapping of units. CompareNoCase on views goes through Compare, which picks whole texts or, for
 * Windows 2000, one character at a time; the overloads on pointers compare whole texts on every
 * system. CompareUnitsNoCase leaves the system out and folds each unit itself.
 */
#include "kq/vel/osdep/CompareNoCase.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <iterator>

#include "kq/vel/NumericCast.h"
#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/OSVersion.h"
#include "platform/Text.h"

namespace kq::vel::osdep {
namespace {

// An empty view may have a null pointer, which the system would refuse.
template <class Char>
const Char* Characters(TextView<Char> text) {
  static constexpr Char kNul{};
  return text.empty() ? &kNul : text.data();
}

// The system takes a length as a signed count, as the distance between the range's ends.
template <class Char>
int32_t SystemLength(TextView<Char> text) {
  return NumericCast<int32_t>(std::ssize(text));
}

template <class Char>
int CompareWhole(TextView<Char> a, TextView<Char> b) {
  return ComparisonSign(
      platform::CompareTextNoCase(Characters(a), SystemLength(a), Characters(b), SystemLength(b)));
}

size_t FirstCharacterLength(WideView /*text*/) { return 1; }

// mbrlen gives 0 for a NUL and huge values for an invalid or cut-off sequence. Those count as one
// byte, so the loop in CompareByCharacter moves on each time.
size_t FirstCharacterLength(AnsiView text) {
  std::mbstate_t state{};
  const size_t length = std::mbrlen(text.data(), text.size(), &state);
  return length == 0 || length > text.size() ? 1 : length;
}

template <class Char>
int CompareByCharacter(TextView<Char> a, TextView<Char> b) {
  // mbrlen splits bytes by this locale, so it must be set before the first call.
  std::setlocale(LC_CTYPE, "");
  while (!a.empty() && !b.empty()) {
    const size_t aLength = FirstCharacterLength(a);
    const size_t bLength = FirstCharacterLength(b);
    if (const int order = CompareWhole<Char>(a.substr(0, aLength), b.substr(0, bLength)))
      return order;
    a.remove_prefix(aLength);
    b.remove_prefix(bLength);
  }
  // The characters compared so far were equal, so the longer text is the greater.
  if (!a.empty()) return 1;
  return b.empty() ? 0 : -1;
}

template <class Char>
int Compare(TextView<Char> a, TextView<Char> b, bool isWindows2000) {
  return isWindows2000 ? CompareByCharacter(a, b) : CompareWhole(a, b);
}

// The result is a difference, not a sign: with lower-case folding 'a' against '_' gives 97 - 95 =
// 2, with upper-case folding 65 - 95 = -30. So the narrow and wide overloads can order the same
// texts differently.
template <class Char, class Fold>
int CompareFolded(TextView<Char> a, TextView<Char> b, Fold fold) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (const int difference = fold(a[i]) - fold(b[i])) return difference;
  return NumericCast<int>(a.size()) - NumericCast<int>(b.size());
}

}  // namespace

int CompareNoCase(WideView a, WideView b) { return Compare(a, b, IsWindows2000()); }

int CompareNoCase(AnsiView a, AnsiView b) { return Compare(a, b, IsWindows2000()); }

int CompareNoCase(const char16_t* a, const char16_t* b) { return CompareWhole<char16_t>(a, b); }

int CompareNoCase(const char* a, const char* b) { return CompareWhole<char>(a, b); }

int CompareNoCase(WideView a, WideView b, const OSVersion& version) {
  return Compare(a, b, IsWindows2000(version));
}

int CompareNoCase(AnsiView a, AnsiView b, const OSVersion& version) {
  return Compare(a, b, IsWindows2000(version));
}

std::string NoCaseKey(WideView text) {
  std::string key;
  if (!platform::MakeNoCaseKey(Characters(text), SystemLength(text), key))
    throw WithLocation(WinError());
  return key;
}

int CompareUnitsNoCase(WideView a, WideView b) {
  return CompareFolded(a, b, [](char16_t unit) { return static_cast<int>(std::towupper(unit)); });
}

// The unsigned char parameter keeps bytes from 128 up non-negative, as std::tolower requires.
int CompareUnitsNoCase(AnsiView a, AnsiView b) {
  return CompareFolded(a, b, [](unsigned char byte) { return std::tolower(byte); });
}

// A result that is neither less nor greater gives 0.
int ComparisonSign(int systemResult) noexcept {
  if (systemResult == platform::kCompareLess) return -1;
  return systemResult == platform::kCompareGreater ? 1 : 0;
}

}  // namespace kq::vel::osdep
