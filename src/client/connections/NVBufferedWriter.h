#pragma once

#include <cstdint>

#include "client/connections/BufferedEndPoint.h"

namespace kq::client {

// Writes through the layer's buffer, and waits only for room in it.
class NVBufferedWriter final : public BufferedEndPoint {
 public:
  NVBufferedWriter(QRBWriteCallback onWritten, QRBStatusCallback onStatus, void* context)
      : BufferedEndPoint(ItemBuffer::Write,
                         ItemRequest::Write | (onWritten ? ItemRequest::WriteCompletion : 0),
                         onStatus, context),
        onWritten_(onWritten) {}

  void put(const VarData& value, int32_t timeout);

  void onWriteComplete(HResult result) override;

 private:
  // False when the buffer is full.
  bool tryPut(const VarData& value, QRBError ifClosed);

  const QRBWriteCallback onWritten_;
};

}  // namespace kq::client
