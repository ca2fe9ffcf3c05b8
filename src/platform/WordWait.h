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

}  // namespace kq::platform
