#pragma once

#include <cstdint>

namespace kq::vel::osdep {

class RegKey;

// Reports a condition that should never happen. The registry value ShowReleaseAsserts decides
// whether it is ignored (the default), shown in a message box for which the caller waits, or added
// to the program's event log. `condition` is not used, and any of the texts may be null.
void ReleaseAssertFailed(const char* condition, const char* message, const char* file,
                         uint32_t line) noexcept;

// Adds an entry to the event log of the executable at `modulePath`. The first entry of a process
// opens the log, and its path and number of rows hold from then on. A failure loses the entry.
void LogReleaseAssert(const char* message, const char16_t* modulePath, const char* file,
                      uint32_t line, uint32_t rows) noexcept;

// Waits for a message box (see platform/MessageBox.h) and returns its result, or 0. The box has a
// thread of its own, so that it doesn't dispatch the caller's window messages meanwhile.
uint32_t ShowMessageBoxOnThread(void* owner, const char* text, const char* caption,
                                uint32_t flags) noexcept;

// Leaves `value` as it is when the key has no such number.
void ReadRegistryDWORD(const RegKey& key, const char16_t* name, uint32_t& value);

}  // namespace kq::vel::osdep
