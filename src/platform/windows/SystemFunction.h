#pragma once

#include <windows.h>

namespace kq::platform {

// A function that old systems lack, and that the module therefore can't import.
template <class Function>
Function* FindSystemFunction(const char* moduleName, const char* name) {
  const HMODULE module = GetModuleHandleA(moduleName);
  if (!module) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace kq::platform
