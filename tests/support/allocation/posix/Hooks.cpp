// The dynamic linker prefers a program's definitions to those of its libraries, so these serve
// every module. They end in malloc, where the sanitizers still see each block.

#include "support/allocation/Hooks.h"

#include <cstdlib>
#include <new>

#pragma GCC visibility push(default)
#include "platform/Memory.h"
#pragma GCC visibility pop

using namespace kq::test::allocation;

namespace {

void* Allocate(size_t size, std::align_val_t alignment = std::align_val_t{sizeof(void*)}) noexcept {
  void* block = nullptr;
  if (!MayAllocate(size) || posix_memalign(&block, static_cast<size_t>(alignment), size) != 0)
    return nullptr;
  NoteAllocated(block);
  return block;
}

void Free(void* block) noexcept {
  NoteFreed(block);
  std::free(block);
}

void* OrThrow(void* block) { return block ? block : throw std::bad_alloc(); }

}  // namespace

void kq::test::allocation::InstallHooks() {}

void* kq::platform::TaskAlloc(size_t size) noexcept { return Allocate(size); }

void* kq::platform::TaskRealloc(void* block, size_t size) noexcept {
  if (!block) return Allocate(size);
  if (size == 0) return Free(block), nullptr;
  if (!MayAllocate(size)) return nullptr;
  NoteFreed(block);
  void* moved = std::realloc(block, size);
  NoteAllocated(moved);
  return moved;
}

void kq::platform::TaskFree(void* block) noexcept { Free(block); }

// The seam's own versions of these are bound to its own task allocator.
void* kq::platform::MallocInterfaceAlloc(size_t size) noexcept { return TaskAlloc(size); }

void* kq::platform::MallocInterfaceRealloc(void* block, size_t size) noexcept {
  return TaskRealloc(block, size);
}

void kq::platform::MallocInterfaceFree(void* block) noexcept { TaskFree(block); }

// The sanitizers define each form by itself, so none can be left to call another.
using std::align_val_t;
using std::nothrow_t;

void* operator new(size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](size_t size) { return OrThrow(Allocate(size)); }
void* operator new(size_t size, const nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const nothrow_t&) noexcept { return Allocate(size); }
void* operator new(size_t size, align_val_t to) { return OrThrow(Allocate(size, to)); }
void* operator new[](size_t size, align_val_t to) { return OrThrow(Allocate(size, to)); }

void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }
void operator delete(void* block, const nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const nothrow_t&) noexcept { Free(block); }
void operator delete(void* block, align_val_t) noexcept { Free(block); }
void operator delete[](void* block, align_val_t) noexcept { Free(block); }
void operator delete(void* block, size_t, align_val_t) noexcept { Free(block); }
void operator delete[](void* block, size_t, align_val_t) noexcept { Free(block); }
