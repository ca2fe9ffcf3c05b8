#include "platform/FairMutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/posix/Errno.h"
#include "platform/posix/StateFile.h"

namespace kq::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The content of the file, which every user maps.
//
// A thread that unlocks a plain mutex and locks it again beats the sleeper that it has just woken,
// for ever. So the next in line waits with the turnstile locked, and nobody gets past.
struct SharedState {
  pthread_mutex_t turnstile;
  pthread_mutex_t mutex;
};

// The bytes of the file that are locked while opening it, and while having it open.
constexpr off_t kOpeningByte = 0;
constexpr off_t kUserByte = 1;

void Initialize(pthread_mutex_t& mutex) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

timespec WallTimeOf(Clock::time_point deadline) {
  const auto time = std::chrono::system_clock::now().time_since_epoch() + (deadline - Clock::now());
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  return {seconds.count(), std::chrono::nanoseconds(time - seconds).count()};
}

// Returns 0 or an errno value. The loop keeps a step of the wall clock from ending the wait early.
int Lock(pthread_mutex_t& mutex, Clock::time_point deadline) {
  int result = pthread_mutex_trylock(&mutex);
  while (result == EBUSY || result == ETIMEDOUT) {
    if (Clock::now() >= deadline) return ETIMEDOUT;
    const timespec until = WallTimeOf(deadline);
    result = pthread_mutex_timedlock(&mutex, &until);
  }
  return result == EOWNERDEAD ? pthread_mutex_consistent(&mutex) : result;
}

}  // namespace

struct FairMutexObject {
  explicit FairMutexObject(const std::string& path) : file(path, O_RDWR | O_CREAT) {}
  ~FairMutexObject() {
    if (state) munmap(state, sizeof *state);
  }

  // The first user starts afresh, since the file may be new or have outlived a crash of the system.
  bool attach() {
    if (!file.isOpen() || !file.lock(kOpeningByte, StateFile::Lock::Exclusive)) return false;
    const bool isFirst = file.tryLock(kUserByte, StateFile::Lock::Exclusive);
    if (!isFirst && errno != EAGAIN) return false;
    if (isFirst && !file.writeAt(0, std::string(sizeof *state, '\0'))) return false;

    void* mapped =
        mmap(nullptr, sizeof *state, PROT_READ | PROT_WRITE, MAP_SHARED, file.descriptor(), 0);
    if (mapped == MAP_FAILED) return false;
    state = static_cast<SharedState*>(mapped);
    if (isFirst) {
      Initialize(state->turnstile);
      Initialize(state->mutex);
    }

    if (!file.lock(kUserByte, StateFile::Lock::Shared)) return false;
    file.unlock(kOpeningByte);
    return true;
  }

  StateFile file;
  SharedState* state = nullptr;
};

FairMutexHandle OpenFairMutex(const char16_t* path) {
  auto mutex = std::make_unique<FairMutexObject>(ToNativePath(path));
  if (mutex->attach()) return mutex.release();
  FailWithErrno();
  return nullptr;
}

void CloseFairMutex(FairMutexHandle mutex) noexcept { delete mutex; }

WaitResult AcquireFairMutex(FairMutexHandle mutex, uint32_t milliseconds) noexcept {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  SharedState& state = *mutex->state;
  int result = Lock(state.turnstile, deadline);
  if (result == 0) {
    result = Lock(state.mutex, deadline);
    pthread_mutex_unlock(&state.turnstile);
  }
  if (result == 0) return WaitResult::Signalled;
  if (result == ETIMEDOUT) return WaitResult::TimedOut;
  FailWithErrno(result);
  return WaitResult::Failed;
}

void ReleaseFairMutex(FairMutexHandle mutex) noexcept {
  pthread_mutex_unlock(&mutex->state->mutex);
}

}  // namespace kq::platform
