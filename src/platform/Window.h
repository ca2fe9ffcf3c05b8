#pragma once

#include <cstdint>

namespace kq::platform {

enum class WindowHandle : uintptr_t {};

enum class TextMessage : uint32_t { ComboBoxAddString = 0x143, ListBoxAddString = 0x180 };

// Sends a text in the ANSI code page to a window and waits until it is handled. Does nothing when
// there is no such window, and so on Linux never anything.
void SendTextMessage(WindowHandle window, TextMessage message, const char* text);

}  // namespace kq::platform
