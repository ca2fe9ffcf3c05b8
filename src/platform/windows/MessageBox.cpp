#include "platform/MessageBox.h"

#include <windows.h>

namespace kq::platform {

uint32_t ShowMessageBox(void* owner, const char* text, const char* caption,
                        uint32_t flags) noexcept {
  return static_cast<uint32_t>(MessageBoxA(static_cast<HWND>(owner), text, caption, flags));
}

}  // namespace kq::platform
