#pragma once

#include <cstdint>
#include <optional>

#include "client/connections/QuarnEndPoint.h"
#include "kq/vel/osdep/Event.h"

namespace kq::client {

// Writes one value for each call, and waits for its completion.
class NVWriter final : public QuarnEndPoint {
 public:
  NVWriter(QRBStatusCallback onStatus, void* context)
      : QuarnEndPoint(ItemRequest::Write | ItemRequest::WriteCompletion, onStatus, context) {}

  void write(const VarData& value, int32_t timeout);

  void onWriteComplete(HResult result) override;

 private:
  void onAborted() noexcept override { event_.set(); }
  void getOwnAttribute(QRBConnectionAttribute attribute, void* value) override;
  void setOwnAttribute(QRBConnectionAttribute attribute, int32_t value) override;

  // Needs the lock.
  void send(const VarData& value, bool isAwaited);

  vel::osdep::CriticalSection turn_;  // Held through a write that waits. Taken before the lock.
  vel::osdep::Event event_{/*manualReset=*/false, /*initiallySet=*/false};

  // Guarded by the lock.
  bool flushAfterWrite_ = true;
  uint64_t writesSent_ = 0;
  uint64_t writesCompleted_ = 0;
  uint64_t awaitedWrite_ = 0;          // Counted from 1.
  std::optional<HResult> completion_;  // Of that write.
};

}  // namespace kq::client
