#pragma once

#include <cstdint>

#include "client/Errors.h"
#include "hoskel.h"
#include "kq/vel/osdep/Sleep.h"
#include "platform/Thread.h"

namespace kq::client {

// Milliseconds or QRBWaitForever.
constexpr bool IsWaitingTimeout(int32_t timeout) {
  return timeout >= 0 || timeout == QRBWaitForever;
}

constexpr bool IsTimeout(int32_t timeout) {
  return IsWaitingTimeout(timeout) || timeout == QRBDoNotWait;
}

// A waiting time-out as events and the network layer take it.
constexpr uint32_t ToMilliseconds(int32_t timeout) {
  return timeout == QRBWaitForever ? UINT32_MAX : static_cast<uint32_t>(timeout);
}

// Paces a loop that looks for a condition, from its construction until a waiting time-out.
class Poller {
 public:
  explicit Poller(int32_t timeout) : limit_(ToMilliseconds(timeout)) {}

  // Sleeps, and then throws QRBErrorTimedOut if the time is over.
  void pause() const {
    vel::osdep::Sleep(kInterval);
    // The tick count may be coarser than the interval, which has passed whatever it says.
    Require(limit_ >= kInterval && platform::TickCount() - start_ <= limit_, QRBErrorTimedOut);
  }

 private:
  static constexpr uint32_t kInterval = 10;

  const uint32_t limit_;
  const uint32_t start_ = platform::TickCount();
};

}  // namespace kq::client
