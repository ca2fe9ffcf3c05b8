#include "kq/dorvik/config/qcs/SharedLock.h"

#include "kq/dorvik/config/qcs/Configuration.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/Sleep.h"

namespace kq::dorvik::config::qcs {
namespace {

constexpr int32_t kPollIntervalMs = 10;

bool TryToEnter(IqcsSynchronizedConfiguration& gate) {
  int32_t granted = 0;
  ThrowIfFailed(gate.CanClientTransact(&granted), gate,
                "IqcsSynchronizedConfiguration::CanClientTransact");
  return granted != 0;
}

// For a thread that has just been turned away.
bool WaitToEnter(IqcsSynchronizedConfiguration& gate, int32_t timeoutMs) {
  ComPtr<IqcsTransactionQueue> queue;
  Query(gate, queue);
  if (queue && timeoutMs > 0) {
    int32_t granted = 0;
    ThrowIfFailed(queue->WaitToTransact(timeoutMs, &granted), *queue,
                  "IqcsTransactionQueue::WaitToTransact");
    return granted != 0;
  }

  for (int32_t remaining = timeoutMs;; remaining -= kPollIntervalMs) {
    vel::osdep::Sleep(kPollIntervalMs);
    if (remaining <= kPollIntervalMs) return false;
    if (TryToEnter(gate)) return true;
  }
}

}  // namespace

SharedLock::SharedLock(const Configuration& configuration, int32_t timeoutMs)
    : SharedLock(configuration.synchronizedConfiguration(), timeoutMs) {}

SharedLock::SharedLock(IqcsSynchronizedConfiguration& gate, int32_t timeoutMs) : gate_(gate) {
  if (!TryToEnter(gate) && !WaitToEnter(gate, timeoutMs)) throw WithLocation(vel::Timeout());
}

SharedLock::~SharedLock() { gate_.ClientTransactionComplete(); }

}  // namespace kq::dorvik::config::qcs
