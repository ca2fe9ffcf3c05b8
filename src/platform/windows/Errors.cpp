#include "platform/Errors.h"

#include <memory>

#include <windows.h>

namespace kq::platform {

uint32_t LastError() noexcept { return ::GetLastError(); }

void SetLastError(uint32_t error) noexcept { ::SetLastError(error); }

std::string SystemMessage(uint32_t error, uint32_t language) {
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(kFlags, nullptr, error, language, reinterpret_cast<char*>(&text), 0, nullptr);
  if (length == 0) return {};
  const std::unique_ptr<void, decltype(&LocalFree)> owner(text, LocalFree);
  return {text, length};
}

}  // namespace kq::platform
