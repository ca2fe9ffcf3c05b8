#include "platform/Window.h"

#include <windows.h>

#include <bit>

namespace kq::platform {

void SendTextMessage(WindowHandle window, TextMessage message, const char* text) {
  SendMessageA(std::bit_cast<HWND>(window), static_cast<UINT>(message), 0,
               reinterpret_cast<LPARAM>(text));
}

}  // namespace kq::platform
