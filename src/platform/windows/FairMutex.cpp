#include "platform/FairMutex.h"

#include <cstddef>
#include <string>

#include <windows.h>

#include "platform/NamedMutex.h"
#include "platform/windows/WaitForObject.h"
#include "platform/windows/Wide.h"

namespace kq::platform {
namespace {

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325;
constexpr uint64_t kFnvPrime = 0x100000001B3;
constexpr uint32_t kDescriptorRoom = 256;

// A kernel object's name is short, has no backslashes and minds case, so the path is hashed.
std::string NameFor(std::u16string path) {
  CharLowerW(AsWide(path.data()));
  uint64_t hash = kFnvOffset;
  for (const char16_t unit : path) hash = (hash ^ unit) * kFnvPrime;
  return "Global\\HoskelFairMutex" + std::to_string(hash);
}

}  // namespace

// The kernel hands a released mutex straight to its longest waiter.
FairMutexHandle OpenFairMutex(const char16_t* path) {
  alignas(std::max_align_t) uint8_t descriptor[kDescriptorRoom] = {};
  WriteLowIntegrityDescriptor(descriptor, sizeof descriptor);
  return reinterpret_cast<FairMutexHandle>(OpenNamedMutex(NameFor(path).c_str(), descriptor));
}

void CloseFairMutex(FairMutexHandle mutex) noexcept { CloseHandle(mutex); }

WaitResult AcquireFairMutex(FairMutexHandle mutex, uint32_t milliseconds) noexcept {
  return WaitForObject(mutex, milliseconds);
}

void ReleaseFairMutex(FairMutexHandle mutex) noexcept { ReleaseMutex(mutex); }

}  // namespace kq::platform
