#pragma once

#include <cstdint>

#include "client/connections/Reader.h"
#include "kq/vel/osdep/Event.h"

namespace kq::client {

// Gives one value for each call, and waits for it.
class NVReader final : public Reader {
 public:
  NVReader(QRBStatusCallback onStatus, void* context) : Reader(onStatus, context) {}

  // Null when the time passes first.
  QRBData read(int32_t timeout);

 private:
  void onValue(const QuarnData& notice, Lock& lock) override;
  void onAborted() noexcept override { event_.set(); }

  vel::osdep::CriticalSection turn_;  // Held through a read. Taken before the lock.
  vel::osdep::Event event_{/*manualReset=*/false, /*initiallySet=*/false};
  bool readPending_ = false;  // Until a new value is there. Guarded by the lock.
};

}  // namespace kq::client
