#include "kq/vel/osdep/Event.h"

#include "kq/vel/osdep/OSException.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kCreationFailed{"Event", 25};
constexpr ThrowSite kWaitFailed{"Event", 53};
constexpr ThrowSite kTimedWaitFailed{"Event", 61};

}  // namespace

Event::Event(bool manualReset, bool initiallySet)
    : handle_(platform::NewEvent(manualReset, initiallySet)) {
  if (!handle_) throw WithLocation(WinError(), kCreationFailed);
}

void Event::wait() {
  if (platform::WaitForEvent(handle_, platform::kWaitForever) == platform::WaitResult::Failed)
    throw WithLocation(WinError(), kWaitFailed);
}

bool Event::wait(uint32_t milliseconds) {
  const platform::WaitResult result = platform::WaitForEvent(handle_, milliseconds);
  if (result == platform::WaitResult::Failed) throw WithLocation(WinError(), kTimedWaitFailed);
  return result == platform::WaitResult::Signalled;
}

}  // namespace kq::vel::osdep
