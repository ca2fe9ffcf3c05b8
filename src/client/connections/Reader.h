#pragma once

#include <optional>

#include "client/connections/QuarnEndPoint.h"

namespace kq::client {

// What the two readers share: delivery is on only while a value is wanted, and each value that they
// hand out is newer than the last. Everything here needs the lock.
class Reader : public QuarnEndPoint {
 protected:
  Reader(QRBStatusCallback onStatus, void* context) : QuarnEndPoint(0, onStatus, context) {}

  // Brings a notice with the current value. A failure leaves delivery off.
  void startDelivery();
  // A failure is dropped: it only costs notices that nobody wants, and must not cost a value.
  void stopDelivery() noexcept;

  bool isNew(const QuarnData& notice) const;
  // A handle for the caller; the data becomes the last value.
  DataHandles::Owned handOut(QuarnData data);

 private:
  std::optional<QuarnData> last_;
};

}  // namespace kq::client
