#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Memory that one module may allocate and another free. Null means that there is none left.
namespace kq::platform {

// The task allocator. Reallocating null allocates; reallocating a block to 0 bytes frees it.
void* TaskAlloc(size_t size) noexcept;
void* TaskRealloc(void* block, size_t size) noexcept;
void TaskFree(void* block) noexcept;

// The same allocator, reached through the process's IMalloc interface.
void* MallocInterfaceAlloc(size_t size) noexcept;
void* MallocInterfaceRealloc(void* block, size_t size) noexcept;
void MallocInterfaceFree(void* block) noexcept;

// COM strings (BSTR): NUL-terminated, with their length stored before them. Null is the empty one.
char16_t* AllocComString(std::u16string_view text) noexcept;
uint32_t ComStringLength(const char16_t* text) noexcept;
void FreeComString(char16_t* text) noexcept;

}  // namespace kq::platform
