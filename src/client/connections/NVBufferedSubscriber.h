#pragma once

#include <cstdint>
#include <optional>

#include "client/connections/BufferedEndPoint.h"

namespace kq::client {

// Leaves the values in the layer's buffer until the caller takes them.
class NVBufferedSubscriber final : public BufferedEndPoint {
 public:
  struct Taken {
    QRBData data;  // The caller's, or null.
    QRBBufferStatus status;
  };

  NVBufferedSubscriber(QRBStatusCallback onStatus, void* context)
      : BufferedEndPoint(ItemBuffer::Read, ItemRequest::BufferedRead, onStatus, context) {}

  Taken getFromBuffer();
  void setDataCallback(QRBDataAvailableCallback onAvailable);

 private:
  void settle() override;
  void onConnected(const std::optional<QuarnData>&) override {}  // Delivery stays on.
  void onValue(const QuarnData& notice, Lock& lock) override;
  uint32_t waitingValues(uint32_t held) override;

  // Guarded by the lock.
  QRBDataAvailableCallback onAvailable_ = nullptr;
  // Connecting took a value from the buffer. An empty buffer repeats it, and it then counts as new.
  bool pendingValue_ = false;
};

}  // namespace kq::client
