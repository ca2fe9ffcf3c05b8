/*
 * Tests and converts single characters by the rules of a std::locale. The free functions take the
 * locale with each call; the test objects each bind a class mask to HasClass, and
 * CharacterAttributes passes its own stored locale to them. Overloads for char and char16_t let
 * the same names serve both.
 */
#pragma once

#include <concepts>
#include <locale>

namespace kq::vel::osdep {

// The match is exact, so a wchar_t, an int or an unsigned char is refused at compile time instead
// of being converted to one of the two.
template <class T>
concept Character = std::same_as<T, char> || std::same_as<T, char16_t>;

// Whether the locale gives the character one of the classes.
bool HasClass(char c, std::ctype_base::mask classes, const std::locale& locale);
bool HasClass(char16_t c, std::ctype_base::mask classes, const std::locale& locale);

// A character for which the locale has no other case comes back unchanged.
char ToLower(char c, const std::locale& locale);
char ToUpper(char c, const std::locale& locale);
char16_t ToLower(char16_t c, const std::locale& locale);
char16_t ToUpper(char16_t c, const std::locale& locale);

// The test for one class, called as `IsAlpha(c, locale)`.
struct CharacterClassTest {
  bool operator()(Character auto c, const std::locale& locale) const {
    return HasClass(c, mask, locale);
  }
  // A mask may join several classes with |, and one of them is then enough for a match.
  std::ctype_base::mask mask;
};

inline constexpr CharacterClassTest IsAlnum{std::ctype_base::alnum};
inline constexpr CharacterClassTest IsAlpha{std::ctype_base::alpha};
inline constexpr CharacterClassTest IsCntrl{std::ctype_base::cntrl};
inline constexpr CharacterClassTest IsDigit{std::ctype_base::digit};
inline constexpr CharacterClassTest IsGraph{std::ctype_base::graph};
inline constexpr CharacterClassTest IsLower{std::ctype_base::lower};
inline constexpr CharacterClassTest IsPrint{std::ctype_base::print};
inline constexpr CharacterClassTest IsPunct{std::ctype_base::punct};
inline constexpr CharacterClassTest IsSpace{std::ctype_base::space};
inline constexpr CharacterClassTest IsUpper{std::ctype_base::upper};
inline constexpr CharacterClassTest IsXDigit{std::ctype_base::xdigit};

// Classifies and converts narrow and wide characters under one locale.
class CharacterAttributes {
 public:
  // Takes the global locale as it is now.
  CharacterAttributes() = default;
  // Throws InvalidArgument2 for a name that the standard library refuses.
  explicit CharacterAttributes(const char* localeName);

  bool isAlnum(Character auto c) const { return IsAlnum(c, locale_); }
  bool isAlpha(Character auto c) const { return IsAlpha(c, locale_); }
  bool isCntrl(Character auto c) const { return IsCntrl(c, locale_); }
  bool isDigit(Character auto c) const { return IsDigit(c, locale_); }
  bool isGraph(Character auto c) const { return IsGraph(c, locale_); }
  bool isLower(Character auto c) const { return IsLower(c, locale_); }
  bool isPrint(Character auto c) const { return IsPrint(c, locale_); }
  bool isPunct(Character auto c) const { return IsPunct(c, locale_); }
  bool isSpace(Character auto c) const { return IsSpace(c, locale_); }
  bool isUpper(Character auto c) const { return IsUpper(c, locale_); }
  bool isXDigit(Character auto c) const { return IsXDigit(c, locale_); }

  // The result has the type of the argument, since overload resolution picks the conversion.
  auto toLower(Character auto c) const { return ToLower(c, locale_); }
  auto toUpper(Character auto c) const { return ToUpper(c, locale_); }

 private:
  // A copy, so a later change of the global locale doesn't reach this object.
  std::locale locale_;
};

}  // namespace kq::vel::osdep
