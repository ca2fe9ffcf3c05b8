#pragma once

#include <cstdint>

#include "kq/vel/Noncopyable.h"
#include "platform/Event.h"

namespace kq::vel::osdep {

// A signal between the threads of a process. An automatic event lets one wait through for each
// `set`; a manual one all of them until `reset`. Failures are WinError.
class Event : Noncopyable {
 public:
  Event(bool manualReset, bool initiallySet);
  ~Event() { platform::CloseEvent(handle_); }

  void set() noexcept { platform::SignalEvent(handle_); }
  void reset() noexcept { platform::UnsignalEvent(handle_); }

  void wait();
  // False when the time passed first; 0xFFFFFFFF never passes.
  bool wait(uint32_t milliseconds);
  bool tryWait() { return wait(0); }

  platform::EventHandle handle() const noexcept { return handle_; }

 private:
  platform::EventHandle handle_;
};

}  // namespace kq::vel::osdep
