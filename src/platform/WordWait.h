#pragma once

#include <atomic>
#include <cstdint>

// Sleeping in the kernel until a word of memory changes: where a lock's waiter goes once it has
// spun for long enough. Only the threads of one module meet on a word: on Windows the places where
// threads sleep are this library's own, and it is linked into each module that uses it, so a thread
// of one DLL that waits on a word is not woken by a thread of another that changes it. Keep each
// word's waiters and wakers in one module.
namespace kq::platform {

// Sleeps while `word` holds `expected`, until a wake on it. Returns at once if it holds anything
// else, and may return early for no reason, so a caller looks at the word again.
void WaitOnWord(const std::atomic<uint32_t>& word, uint32_t expected) noexcept;

// Wakes at least one of the threads that sleep on `word`, if any do. Change the word first.
void WakeOnWord(std::atomic<uint32_t>& word) noexcept;

// Whether ProcessBarrier works here. The first call readies it, and says the same ever after.
bool HasProcessBarrier() noexcept;

// Has each thread of the process that runs meanwhile pass a full memory barrier before this
// returns, as one that doesn't run passes one when it is switched in again. So a thread that
// stores and then loads with no barrier between, against one that stores, calls this and then
// loads, sees the other's store or has its own seen. It costs a call into the kernel and a signal
// to the other processors: for a slow path that pays for a fast one. Only where HasProcessBarrier.
void ProcessBarrier() noexcept;

}  // namespace kq::platform
