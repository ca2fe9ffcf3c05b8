/*
 * Asks the lock for its owner first, and the platform only when that denies.
 */
#include "kq/vel/osdep/CriticalSection.h"

#include "kq/vel/osdep/OSVersion.h"

namespace kq::vel::osdep {

bool CriticalSection::isOwnedByCurrentThread() const noexcept {
  return lock_.isOwnedByCurrentThread() || GetPlatform() == kPlatform9x;
}

}  // namespace kq::vel::osdep
