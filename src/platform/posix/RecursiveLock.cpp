#include "platform/RecursiveLock.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace kq::platform {

// The system's recursive mutex doesn't tell its owner, and its plain one is faster.
struct RecursiveLock::State {
  // A thread finds its own id here only if it has stored it itself, so no ordering is needed.
  bool isMine() const { return owner.load(std::memory_order_relaxed) == pthread_self(); }

  void enter() {
    owner.store(pthread_self(), std::memory_order_relaxed);
    ++depth;
  }

  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  std::atomic<pthread_t> owner{};
  uint32_t depth = 0;  // Guarded by mutex.
};

inline RecursiveLock::State& RecursiveLock::state() const noexcept {
  static_assert(sizeof(State) <= sizeof storage_);
  return *std::launder(reinterpret_cast<State*>(storage_));
}

RecursiveLock::RecursiveLock() noexcept { new (storage_) State; }

RecursiveLock::~RecursiveLock() { pthread_mutex_destroy(&state().mutex); }

void RecursiveLock::lock() noexcept {
  State& lock = state();
  if (!lock.isMine()) pthread_mutex_lock(&lock.mutex);
  lock.enter();
}

bool RecursiveLock::tryLock() noexcept {
  State& lock = state();
  if (!lock.isMine() && pthread_mutex_trylock(&lock.mutex) != 0) return false;
  lock.enter();
  return true;
}

void RecursiveLock::unlock() noexcept {
  State& lock = state();
  if (--lock.depth > 0) return;
  lock.owner.store({}, std::memory_order_relaxed);
  pthread_mutex_unlock(&lock.mutex);
}

bool RecursiveLock::isOwnedByCurrentThread() const noexcept { return state().isMine(); }

}  // namespace kq::platform
