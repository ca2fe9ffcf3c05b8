#include "client/config/ConfigHolder.h"

#include <cstddef>
#include <new>

#include "client/config/ConfigAccess.h"
#include "kq/vel/osdep/CriticalSection.h"

namespace kq::client {
namespace {

using vel::osdep::CriticalSectionGuard;

// A finish takes this lock under the library's, so the database is never opened or closed under it.
struct Holder {
  vel::osdep::CriticalSection lock;
  std::shared_ptr<ConfigAccess> access;  // Guarded by lock.
};

Holder& TheHolder() noexcept {
  // Never destroyed, and not on the heap, so that even a first finish needs no memory.
  alignas(Holder) static std::byte storage[sizeof(Holder)];
  static Holder& holder = *new (storage) Holder;
  return holder;
}

}  // namespace

std::shared_ptr<ConfigAccess> GetConfigAccess() {
  Holder& holder = TheHolder();
  if (const CriticalSectionGuard guard(holder.lock); holder.access) return holder.access;

  // Of threads that open it at the same time, all go on with the first one's.
  const auto opened = std::make_shared<ConfigAccess>();
  const CriticalSectionGuard guard(holder.lock);
  if (!holder.access) holder.access = opened;
  return holder.access;
}

void DestroyConfigAccess() noexcept {
  Holder& holder = TheHolder();
  std::shared_ptr<ConfigAccess> released;
  const CriticalSectionGuard guard(holder.lock);
  released.swap(holder.access);
}

}  // namespace kq::client
