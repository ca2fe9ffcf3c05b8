#pragma once

#include "kq/vel/Noncopyable.h"
#include "platform/Hosts.h"

namespace kq::vel::osdep {

// Keeps the system's socket library started. If it doesn't start, lookups find nothing.
class SocketInit : Noncopyable {
 public:
  SocketInit() : started_(platform::StartSockets()) {}

  // A stop without a start would use up another user's count.
  virtual ~SocketInit() {
    if (started_) platform::StopSockets();
  }

 private:
  const bool started_;
};

}  // namespace kq::vel::osdep
