#pragma once

#include <utility>

#include "kq/vel/Noncopyable.h"
#include "platform/RecursiveLock.h"

namespace kq::vel::osdep {

// The lock between the threads of a process. Its owner may take it again, and then unlocks it as
// many times.
class CriticalSection {
 public:
  void lock() noexcept { lock_.lock(); }
  bool tryLock() noexcept { return lock_.tryLock(); }
  void unlock() noexcept { lock_.unlock(); }

  // Always true on the 9x platform, which doesn't tell the owner.
  bool isOwnedByCurrentThread() const noexcept;

 private:
  platform::RecursiveLock lock_;
};

// Holds a lock for a scope.
class [[nodiscard]] CriticalSectionGuard : Noncopyable {
 public:
  explicit CriticalSectionGuard(CriticalSection* section) noexcept : section_(section) {
    section_->lock();
  }
  explicit CriticalSectionGuard(CriticalSection& section) noexcept
      : CriticalSectionGuard(&section) {}
  ~CriticalSectionGuard() { section_->unlock(); }

 private:
  CriticalSection* section_;
};

// Holds a lock, or none, and can let go early: the guard of hand-over-hand locking.
class [[nodiscard]] ReleasableGuard {
 public:
  ReleasableGuard() = default;
  explicit ReleasableGuard(CriticalSection* section) noexcept { reset(section); }
  ReleasableGuard(ReleasableGuard&& other) noexcept
      : section_(std::exchange(other.section_, nullptr)) {}
  ~ReleasableGuard() { release(); }

  void release() noexcept {
    if (section_) std::exchange(section_, nullptr)->unlock();
  }

  // Lets go of the lock that is held, and only then takes `section`, unless that is null.
  void reset(CriticalSection* section) noexcept {
    release();
    section_ = section;
    if (section_) section_->lock();
  }

 private:
  CriticalSection* section_ = nullptr;
};

}  // namespace kq::vel::osdep
