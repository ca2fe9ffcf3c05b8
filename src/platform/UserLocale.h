#pragma once

#include <cstdint>

namespace kq::platform {

// The pictures are Windows': "M/d/yyyy", "h:mm:ss tt".
enum class LocaleItem { ShortDatePicture, TimePicture, DecimalSeparator };

// Copies a text of the user's locale, in the ANSI code page, and gives its size with the NUL. On
// failure it gives 0 and sets the last error.
int32_t UserLocaleText(LocaleItem item, char* buffer, int32_t size);

}  // namespace kq::platform
