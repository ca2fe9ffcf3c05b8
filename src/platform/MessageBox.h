#pragma once

#include <cstdint>

namespace kq::platform {

// Flags of a message box. Without any, it has an OK button and no icon.
inline constexpr uint32_t kBoxWarningIcon = 0x30;
inline constexpr uint32_t kBoxSystemModal = 0x1000;
inline constexpr uint32_t kBoxSetForeground = 0x10000;
inline constexpr uint32_t kBoxFromService = 0x200000;

inline constexpr uint32_t kBoxResultOk = 1;

// Returns the button that closed the box, or 0 when it could not be shown. `owner` is a window or
// null. Linux writes the caption and the text to standard error and answers OK at once.
uint32_t ShowMessageBox(void* owner, const char* text, const char* caption,
                        uint32_t flags) noexcept;

}  // namespace kq::platform
