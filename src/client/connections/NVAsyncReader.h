#pragma once

#include <cstdint>

#include "client/connections/Reader.h"

namespace kq::client {

// Hands one value to the data callback for each request.
class NVAsyncReader final : public Reader {
 public:
  NVAsyncReader(QRBDataCallback onData, QRBStatusCallback onStatus, void* context)
      : Reader(onStatus, context), onData_(onData) {}

  void requestRead();

 private:
  void onValue(const QuarnData& notice, Lock& lock) override;

  const QRBDataCallback onData_;
  uint64_t pendingRequests_ = 0;  // Delivery is on unless it is 0. Guarded by the lock.
};

}  // namespace kq::client
