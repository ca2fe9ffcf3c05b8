#include "platform/Modules.h"

#include <windows.h>

#include "platform/windows/ReadText.h"
#include "platform/windows/Wide.h"

namespace kq::platform {
namespace {

HMODULE Native(Module* module) { return reinterpret_cast<HMODULE>(module); }

std::optional<std::u16string> PathOf(HMODULE module) {
  return ReadText(
      [&](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(module, buffer, size); });
}

}  // namespace

Module* OpenModule(const char16_t* path, DependencySearch search) {
  const DWORD flags = search == DependencySearch::BesideModule ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
  return reinterpret_cast<Module*>(LoadLibraryExW(AsWide(path), nullptr, flags));
}

void CloseModule(Module* module) { FreeLibrary(Native(module)); }

void PinModuleOf(const void* address) noexcept {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     static_cast<const wchar_t*>(address), &module);
}

void* FindSymbol(Module* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(Native(module), name));
}

std::optional<std::u16string> ExecutablePath() { return PathOf(nullptr); }

std::optional<std::u16string> ModulePathOf(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<const wchar_t*>(address), &module)) {
    return {};
  }
  return PathOf(module);
}

}  // namespace kq::platform
