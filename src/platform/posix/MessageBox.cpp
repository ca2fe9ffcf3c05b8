#include "platform/MessageBox.h"

#include <cstdio>

namespace kq::platform {

uint32_t ShowMessageBox(void* /*owner*/, const char* text, const char* caption,
                        uint32_t /*flags*/) noexcept {
  const int written = std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  return written < 0 ? 0 : kBoxResultOk;
}

}  // namespace kq::platform
