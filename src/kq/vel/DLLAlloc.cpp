#include "kq/vel/DLLAlloc.h"

#include <new>

#include "platform/Memory.h"

namespace kq::vel {

void* DLLAlloc(size_t size) {
  void* block = platform::TaskAlloc(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void* DLLRealloc(void* block, size_t size) {
  void* moved = platform::TaskRealloc(block, size);
  if (!moved && size != 0) throw std::bad_alloc();
  return moved;
}

void* DLLReallocNoThrow(void* block, size_t size) noexcept {
  return platform::TaskRealloc(block, size);
}

void DLLFree(void* block) noexcept {
  if (block) platform::TaskFree(block);
}

}  // namespace kq::vel
