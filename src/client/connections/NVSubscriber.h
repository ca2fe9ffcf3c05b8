#pragma once

#include <optional>

#include "client/connections/QuarnEndPoint.h"

namespace kq::client {

// Hands every value to the data callback.
//
// The current value usually arrives while connecting, when there is no handle to call back with,
// and only the layer's thread may call back. So the subscriber holds that value and asks the layer
// to repeat it. Whichever notice comes next carries the held value out, and the repeat is dropped.
class NVSubscriber final : public QuarnEndPoint {
 public:
  NVSubscriber(QRBDataCallback onData, QRBStatusCallback onStatus, void* context)
      : QuarnEndPoint(0, onStatus, context), onData_(onData) {}

 private:
  void onConnected(const std::optional<QuarnData>& latest) override;
  void onValue(const QuarnData& notice, Lock& lock) override;
  void onLiveValue(const QuarnData& notice) override;
  void getOwnAttribute(QRBConnectionAttribute attribute, void* value) override;

  // Hands the held value out first, if there is one, and then the notice's if it is admitted.
  void pass(const QuarnData& notice, Lock& lock);
  // Whether the caller is to see this value, the next in order.
  bool admit(const QuarnData& data);

  const QRBDataCallback onData_;

  // Set while connecting under the lock, and afterwards changed only by the notifications, which
  // come one at a time and need no lock for it.
  std::optional<QuarnData> held_;
  std::optional<QuarnData> expectedRepeat_;  // The latest value, until the repeat has come.
  bool hasDelivered_ = false;
};

}  // namespace kq::client
