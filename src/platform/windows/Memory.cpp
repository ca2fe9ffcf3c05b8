#include "platform/Memory.h"

#include <objbase.h>
#include <oleauto.h>

#include "platform/windows/Wide.h"

namespace kq::platform {
namespace {

// Never released: other threads may still free blocks while the process exits.
IMalloc& MallocInterface() {
  static IMalloc* const allocator = [] {
    IMalloc* result = nullptr;
    CoGetMalloc(MEMCTX_TASK, &result);  // Fails only for another context.
    return result;
  }();
  return *allocator;
}

}  // namespace

void* TaskAlloc(size_t size) noexcept { return CoTaskMemAlloc(size); }

void* TaskRealloc(void* block, size_t size) noexcept { return CoTaskMemRealloc(block, size); }

void TaskFree(void* block) noexcept { CoTaskMemFree(block); }

void* MallocInterfaceAlloc(size_t size) noexcept { return MallocInterface().Alloc(size); }

void* MallocInterfaceRealloc(void* block, size_t size) noexcept {
  return MallocInterface().Realloc(block, size);
}

void MallocInterfaceFree(void* block) noexcept { MallocInterface().Free(block); }

char16_t* AllocComString(std::u16string_view text) noexcept {
  if (text.size() > UINT32_MAX / sizeof(char16_t)) return nullptr;
  return AsUtf16(SysAllocStringLen(AsWide(text.data()), static_cast<UINT>(text.size())));
}

uint32_t ComStringLength(const char16_t* text) noexcept {
  return SysStringLen(const_cast<BSTR>(AsWide(text)));
}

void FreeComString(char16_t* text) noexcept { SysFreeString(AsWide(text)); }

}  // namespace kq::platform
