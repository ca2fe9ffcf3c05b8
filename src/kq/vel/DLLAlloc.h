#pragma once

#include <cstddef>

// The task allocator: a block that one module allocated may be freed by any other, on any thread.
namespace kq::vel {

// Throws std::bad_alloc.
[[nodiscard]] void* DLLAlloc(size_t size);

// Throws std::bad_alloc and leaves `block` as it was. A size of 0 frees the block.
[[nodiscard]] void* DLLRealloc(void* block, size_t size);

// As DLLRealloc, with a null result in place of the exception.
[[nodiscard]] void* DLLReallocNoThrow(void* block, size_t size) noexcept;

// Accepts null.
void DLLFree(void* block) noexcept;

// Objects of a class derived from this one live in the task allocator.
struct DLLAlloced {
  static void* operator new(size_t size) { return DLLAlloc(size); }
  static void* operator new[](size_t size) { return DLLAlloc(size); }
  static void operator delete(void* block) noexcept { DLLFree(block); }
  static void operator delete[](void* block) noexcept { DLLFree(block); }
};

}  // namespace kq::vel
