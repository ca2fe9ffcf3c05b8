#include "platform/WordWait.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace kq::platform {
namespace {

// A system before Windows 8 can't sleep on an address, so the words share a few places to sleep,
// chosen by address. A wake wakes all who sleep in its place, and each looks at its own word again.
struct alignas(64) Bed {
  SRWLOCK lock = SRWLOCK_INIT;  // Held while a sleeper looks at its word, and by each wake.
  CONDITION_VARIABLE woken = CONDITION_VARIABLE_INIT;
};

constexpr int kBedBits = 6;
constexpr uint64_t kFibonacciHash = 0x9E3779B97F4A7C15;

std::array<Bed, size_t{1} << kBedBits> beds;

// By the upper bits of a product, as the words of a table's slots all have the same low bits.
Bed& BedOf(const void* word) {
  return beds[(reinterpret_cast<uintptr_t>(word) * kFibonacciHash) >> (64 - kBedBits)];
}

}  // namespace

void WaitOnWord(const std::atomic<uint32_t>& word, uint32_t expected) noexcept {
  Bed& bed = BedOf(&word);
  AcquireSRWLockExclusive(&bed.lock);
  if (word.load() == expected) SleepConditionVariableSRW(&bed.woken, &bed.lock, INFINITE, 0);
  ReleaseSRWLockExclusive(&bed.lock);
}

// A sleeper looked at its word under the lock, before the change or after it: so it either sleeps
// already, or has seen the change and won't.
void WakeOnWord(std::atomic<uint32_t>& word) noexcept {
  Bed& bed = BedOf(&word);
  AcquireSRWLockExclusive(&bed.lock);
  ReleaseSRWLockExclusive(&bed.lock);
  WakeAllConditionVariable(&bed.woken);
}

// The system's call for it does nothing under some layers that run Windows programs on other
// systems, and that can't be told from here; a lock that counted on it would lose wakes there.
bool HasProcessBarrier() noexcept { return false; }

void ProcessBarrier() noexcept {}

}  // namespace kq::platform
