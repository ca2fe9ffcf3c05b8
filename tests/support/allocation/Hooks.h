#pragma once

#include <cstddef>

// Between the hooks on operator new and the task allocator, which each system places in its own
// way, and the ledger that they report to.
namespace kq::test::allocation {

void InstallHooks();

// The hooks call these on any thread. None of them allocates.
bool MayAllocate(size_t size) noexcept;
void NoteAllocated(void* block) noexcept;
void NoteFreed(void* block) noexcept;

}  // namespace kq::test::allocation
