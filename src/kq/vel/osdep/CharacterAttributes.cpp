/*
 * Answers the character tests and case conversions from the facets of a std::locale. A char goes
 * to the narrow facet, while a char16_t is widened to wchar_t for the wide one and cast back after
 * a conversion. The constructor builds its locale through NamedLocale, which turns the library's
 * error into InvalidArgument2.
 */
#include "kq/vel/osdep/CharacterAttributes.h"

#include <stdexcept>

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kUnknownLocale{"CharacterAttributes", 51};

std::locale NamedLocale(const char* name) {
  try {
    return std::locale(name);
  } catch (const std::runtime_error& error) {
    throw WithLocation(InvalidArgument2(error.what()), kUnknownLocale);
  }
}

// Locales have no facet for char16_t, and every unit fits a wchar_t.
const std::ctype<wchar_t>& WideFacet(const std::locale& locale) {
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

}  // namespace

bool HasClass(char c, std::ctype_base::mask classes, const std::locale& locale) {
  return std::use_facet<std::ctype<char>>(locale).is(classes, c);
}

// Units are looked up one at a time, so the two halves of a surrogate pair are tested separately.
bool HasClass(char16_t c, std::ctype_base::mask classes, const std::locale& locale) {
  return WideFacet(locale).is(classes, c);
}

char ToLower(char c, const std::locale& locale) { return std::tolower(c, locale); }

char ToUpper(char c, const std::locale& locale) { return std::toupper(c, locale); }

char16_t ToLower(char16_t c, const std::locale& locale) {
  return static_cast<char16_t>(WideFacet(locale).tolower(c));
}

char16_t ToUpper(char16_t c, const std::locale& locale) {
  return static_cast<char16_t>(WideFacet(locale).toupper(c));
}

CharacterAttributes::CharacterAttributes(const char* localeName)
    : locale_(NamedLocale(localeName)) {}

}  // namespace kq::vel::osdep
