#include "platform/WordWait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace kq::platform {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
              std::atomic<uint32_t>::is_always_lock_free);

// The kernel compares the word and puts the thread to sleep in one step, so a wake that follows a
// change of the word can't be missed. A caller's errno is left as it was.
void WaitOnWord(const std::atomic<uint32_t>& word, uint32_t expected) noexcept {
  const int earlier = errno;
  syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
  errno = earlier;
}

void WakeOnWord(std::atomic<uint32_t>& word) noexcept {
  syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace kq::platform
