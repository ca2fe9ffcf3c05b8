#pragma once

#include <cstdint>

#include "interfaces/RealTime.h"
#include "interfaces/Unknown.h"
#include "kq/vel/osdep/CriticalSection.h"

namespace kq::client {

class QuarnEndPoint;

// The library's one partner of the real-time layer. It owns the session, and routes each
// notification to the connection that is the item's context.
class QuarnClient final : public ComObject<IQuarnRealTimeReceiver3> {
 public:
  QuarnClient();

  // The session holds a reference to the client, which can't end before this.
  void releaseSession() noexcept;

  // The connection must outlive the item. `bufferSize` is 0 for one without a buffer.
  ComPtr<IQuarnRealTimeItem> subscribe(QuarnEndPoint& connection, const char* url,
                                       uint32_t bufferSize);

  // Takes a time-out of the API other than 0, and holds no lock while it waits.
  void flush(int32_t timeout);

  HResult QueryInterface(const vel::Guid& id, void** result) override;
  void OnNotify(void* context) override;
  void OnItemAcknowledged(void* context, uint64_t) override;
  void OnItemStateChanged(void* context, uint32_t state, HResult result, uint32_t) override;
  void OnWriteComplete(void* context, uint64_t, HResult result) override;
  void OnDataUpdate(void* context, uint32_t present, const VarData* value, uint64_t quality,
                    uint32_t serverError, const vel::AbsTime* timestamp) override;

 private:
  // QRBErrorAborted once it is released.
  ComPtr<IQuarnRealTime> session();

  vel::osdep::CriticalSection lock_;
  ComPtr<IQuarnRealTime> session_;  // Guarded by lock_.
};

}  // namespace kq::client
