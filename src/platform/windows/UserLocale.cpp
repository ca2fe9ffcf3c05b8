#include "platform/UserLocale.h"

#include <windows.h>

namespace kq::platform {

int32_t UserLocaleText(LocaleItem item, char* buffer, int32_t size) {
  const LCTYPE type = item == LocaleItem::ShortDatePicture ? LOCALE_SSHORTDATE
                      : item == LocaleItem::TimePicture    ? LOCALE_STIMEFORMAT
                                                           : LOCALE_SDECIMAL;
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, size);
}

}  // namespace kq::platform
