#include "platform/WordWait.h"

#include <linux/futex.h>
#include <linux/membarrier.h>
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

// A kernel before 4.14, or a sandbox that refuses the call, has none.
bool HasProcessBarrier() noexcept {
  static const bool has = [] {
    const int earlier = errno;
    const bool registered =
        syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    errno = earlier;
    return registered;
  }();
  return has;
}

void ProcessBarrier() noexcept {
  const int earlier = errno;
  syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
  errno = earlier;
}

}  // namespace kq::platform
