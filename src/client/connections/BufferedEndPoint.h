#pragma once

#include <cstdint>

#include "client/connections/QuarnEndPoint.h"

namespace kq::client {

constexpr int32_t kMinBufferSize = 2;

// What the two kinds with a buffer in the network layer share: its attributes.
class BufferedEndPoint : public QuarnEndPoint {
 protected:
  BufferedEndPoint(ItemBuffer buffer, uint16_t access, QRBStatusCallback onStatus, void* context)
      : QuarnEndPoint(access, onStatus, context), buffer_(buffer) {}

 private:
  // The number of values that wait for the caller, given that in the layer's buffer.
  virtual uint32_t waitingValues(uint32_t held) { return held; }

  void getOwnAttribute(QRBConnectionAttribute attribute, void* value) override;
  void setOwnAttribute(QRBConnectionAttribute attribute, int32_t value) override;

  const ItemBuffer buffer_;
};

}  // namespace kq::client
