#include "platform/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/Errors.h"

namespace kq::platform {
namespace {

using Locale = std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)>;

// From the environment, whatever locale the program has set for itself.
std::string Setting(int category, nl_item item) {
  Locale locale(newlocale(category, "", nullptr), freelocale);
  if (!locale) locale.reset(newlocale(category, "C", nullptr));
  return locale ? nl_langinfo_l(item, locale.get()) : "";
}

struct Field {
  char conversion;
  std::string_view picture;
};

constexpr Field kFields[] = {
    {'a', "ddd"},      {'A', "dddd"},        {'b', "MMM"},      {'B', "MMMM"},       {'d', "dd"},
    {'e', "d"},        {'m', "MM"},          {'y', "yy"},       {'Y', "yyyy"},       {'H', "HH"},
    {'k', "H"},        {'I', "hh"},          {'l', "h"},        {'M', "mm"},         {'S', "ss"},
    {'p', "tt"},       {'P', "tt"},          {'D', "MM/dd/yy"}, {'F', "yyyy-MM-dd"}, {'R', "HH:mm"},
    {'T', "HH:mm:ss"}, {'r', "hh:mm:ss tt"}, {'%', "%"},
};

// Flags are ignored, and a conversion for which pictures have no letters is left out.
std::string PictureOf(std::string_view pattern) {
  std::string picture;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char character = pattern[at];
    if (character == '%') {
      at = pattern.find_first_not_of("-_0^#EO", at + 1);
      if (at == std::string_view::npos) break;
      const Field* field = std::ranges::find(kFields, pattern[at], &Field::conversion);
      if (field != std::end(kFields)) picture += field->picture;
    } else if (std::strchr("dMyhHmstg", character)) {
      picture += {'\'', character, '\''};
    } else if (character != '\'') {
      picture += character;
    }
  }
  return picture;
}

std::string TextOf(LocaleItem item) {
  if (item == LocaleItem::DecimalSeparator) return Setting(LC_NUMERIC_MASK, RADIXCHAR);
  return PictureOf(Setting(LC_TIME_MASK, item == LocaleItem::TimePicture ? T_FMT : D_FMT));
}

}  // namespace

int32_t UserLocaleText(LocaleItem item, char* buffer, int32_t size) {
  const std::string text = TextOf(item);
  if (std::cmp_greater_equal(text.size(), size)) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int32_t>(text.size() + 1);
}

}  // namespace kq::platform
