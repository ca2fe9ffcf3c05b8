#pragma once

#include <atomic>
#include <cstdint>

#include "kq/vel/Noncopyable.h"
#include "kq/vel/StringBase.h"
#include "platform/FairMutex.h"

namespace kq::database {

// Lets one thread of the machine through at a time, and that one as often as it likes.
class Gate : vel::Noncopyable {
 public:
  explicit Gate(const vel::WideString& path);
  ~Gate() { platform::CloseFairMutex(mutex_); }

  // False when the time has passed.
  bool enter(uint32_t milliseconds);

  // How often the calling thread has entered and not left.
  uint32_t depth() const noexcept;

  // For a thread that is inside.
  void leave() noexcept;

 private:
  static constexpr uint32_t kNobody = 0;

  platform::FairMutexHandle mutex_;
  std::atomic<uint32_t> owner_ = kNobody;  // Written under mutex_.
  uint32_t depth_ = 0;                     // The owner's.
};

}  // namespace kq::database
