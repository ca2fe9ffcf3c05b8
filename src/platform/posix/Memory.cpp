#include "platform/Memory.h"

#include <cstdlib>
#include <cstring>

namespace kq::platform {
namespace {

// A COM string is preceded by its length in bytes.
using ByteCount = uint32_t;
constexpr size_t kPrefixUnits = sizeof(ByteCount) / sizeof(char16_t);

}  // namespace

void* TaskAlloc(size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void* TaskRealloc(void* block, size_t size) noexcept {
  if (!block) return TaskAlloc(size);
  if (size != 0) return std::realloc(block, size);
  std::free(block);
  return nullptr;
}

void TaskFree(void* block) noexcept { std::free(block); }

void* MallocInterfaceAlloc(size_t size) noexcept { return TaskAlloc(size); }

void* MallocInterfaceRealloc(void* block, size_t size) noexcept { return TaskRealloc(block, size); }

void MallocInterfaceFree(void* block) noexcept { TaskFree(block); }

char16_t* AllocComString(std::u16string_view text) noexcept {
  if (text.size() > UINT32_MAX / sizeof(char16_t)) return nullptr;
  auto* block =
      static_cast<char16_t*>(TaskAlloc((kPrefixUnits + text.size() + 1) * sizeof(char16_t)));
  if (!block) return nullptr;

  const auto byteCount = static_cast<ByteCount>(text.size() * sizeof(char16_t));
  std::memcpy(block, &byteCount, sizeof(byteCount));
  char16_t* characters = block + kPrefixUnits;
  characters[text.copy(characters, text.size())] = u'\0';
  return characters;
}

uint32_t ComStringLength(const char16_t* text) noexcept {
  ByteCount byteCount = 0;
  if (text) std::memcpy(&byteCount, text - kPrefixUnits, sizeof(byteCount));
  return byteCount / sizeof(char16_t);
}

void FreeComString(char16_t* text) noexcept {
  if (text) TaskFree(text - kPrefixUnits);
}

}  // namespace kq::platform
