#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/windows/Wide.h"

namespace kq::platform {

// The text of a call that fills (buffer, size) and returns the text's length, 0 on failure, and
// at least `size` when the buffer is too small.
template <class Call>
std::optional<std::u16string> ReadText(Call call) {
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::u16string text(size, u'\0');
    const DWORD length = call(AsWide(text.data()), size);
    if (length == 0) return {};
    if (length < size) return text.substr(0, length);
  }
}

}  // namespace kq::platform
