// Every module takes operator new from the shared C++ runtime, whose imports of malloc and free are
// pointed here. The task allocator accepts a spy.

#include "support/allocation/Hooks.h"

#include <malloc.h>
#include <objbase.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kq::test::allocation {
namespace {

void* Noted(void* block) {
  NoteAllocated(block);
  return block;
}

void* Malloc(size_t size) { return MayAllocate(size) ? Noted(std::malloc(size)) : nullptr; }

void* AlignedMalloc(size_t size, size_t alignment) {
  return MayAllocate(size) ? Noted(_aligned_malloc(size, alignment)) : nullptr;
}

void Free(void* block) {
  NoteFreed(block);
  std::free(block);
}

void AlignedFree(void* block) {
  NoteFreed(block);
  _aligned_free(block);
}

template <class T>
T* InRuntime(uint64_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(GetModuleHandleA("libstdc++-6.dll")) +
                              offset);
}

template <class Function>
void Redirect(const std::string& name, Function* hook) {
  const auto* headers = InRuntime<IMAGE_NT_HEADERS>(InRuntime<IMAGE_DOS_HEADER>(0)->e_lfanew);
  const DWORD table =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (const auto* dll = InRuntime<IMAGE_IMPORT_DESCRIPTOR>(table); dll->Name != 0; ++dll) {
    auto* slot = InRuntime<Function*>(dll->FirstThunk);
    for (const auto* entry = InRuntime<uint64_t>(dll->OriginalFirstThunk); *entry != 0;
         ++entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(*entry) || name != InRuntime<IMAGE_IMPORT_BY_NAME>(*entry)->Name)
        continue;
      DWORD protection = 0;
      VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
      *slot = hook;
      VirtualProtect(slot, sizeof *slot, protection, &protection);
      return;
    }
  }
  throw std::runtime_error("the C++ runtime doesn't import " + name);
}

// A size of 0 from PreAlloc or PreRealloc makes the allocator fail.
struct Spy final : IMallocSpy {
  HRESULT QueryInterface(REFIID /*id*/, void** spy) override {
    *spy = this;
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  SIZE_T PreAlloc(SIZE_T size) override { return size != 0 && MayAllocate(size) ? size : 0; }
  void* PostAlloc(void* block) override { return Noted(block); }
  SIZE_T PreRealloc(void* block, SIZE_T size, void** actual, BOOL /*spied*/) override {
    *actual = block;
    if (size != 0 && !MayAllocate(size)) return 0;
    NoteFreed(block);
    return size;
  }
  void* PostRealloc(void* block, BOOL /*spied*/) override { return Noted(block); }
  void* PreFree(void* block, BOOL /*spied*/) override {
    NoteFreed(block);
    return block;
  }

  void PostFree(BOOL /*spied*/) override {}
  void* PreGetSize(void* block, BOOL /*spied*/) override { return block; }
  SIZE_T PostGetSize(SIZE_T size, BOOL /*spied*/) override { return size; }
  void* PreDidAlloc(void* block, BOOL /*spied*/) override { return block; }
  int PostDidAlloc(void* /*block*/, BOOL /*spied*/, int answer) override { return answer; }
  void PreHeapMinimize() override {}
  void PostHeapMinimize() override {}
};

}  // namespace

void InstallHooks() {
  Redirect("free", Free);
  Redirect("_aligned_free", AlignedFree);
  Redirect("malloc", Malloc);
  Redirect("_aligned_malloc", AlignedMalloc);
  if (FAILED(CoRegisterMallocSpy(new Spy)))
    throw std::runtime_error("the task allocator takes no spy");
}

}  // namespace kq::test::allocation
