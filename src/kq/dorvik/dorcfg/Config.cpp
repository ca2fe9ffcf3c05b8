/*
 * Sets up a configuration object for one machine, hands out its interfaces and runs changes as
 * nested transactions. transact holds the lock for the whole action, counts the nesting in
 * transactionDepth_ and commits once, at the outermost level.
 */
#include "kq/dorvik/dorcfg/Config.h"

#include <utility>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/Folders.h"
#include "kq/vel/osdep/HostName.h"

namespace kq::dorvik::dorcfg {

Config::Config(const vel::WideString& machine)
    : configuration_(machine), root_(configuration_.getRoot()) {}

vel::Interface* Config::getInterface(uint32_t id) {
  if (id == kConfigId || id == kConfig2Id) return static_cast<IConfig2*>(this);
  if (id == IConfigEx::kId) return static_cast<IConfigEx*>(this);
  return nullptr;
}

// What isn't committed is discarded as the outermost lock ends.
void Config::transact(const std::function<void()>& action) {
  // The lock comes first, since the depth and the failure flag may be touched only while it is
  // held.
  const qcs::SharedLock lock(configuration_);
  if (transactionDepth_++ == 0) innerFailure_ = false;
  try {
    action();
  } catch (...) {
    --transactionDepth_;
    innerFailure_ = true;
    throw;
  }
  if (--transactionDepth_ != 0) return;

  // Reached when an outer action caught the exception of an inner one. The inner call took the
  // depth from 2 back to 1 and set innerFailure_; the outer one now reaches 0 and throws, so
  // half-done changes are not committed.
  if (innerFailure_)
    throw WithLocation(vel::InvalidOperation2("An operation of the transaction has failed."));
  configuration_.commit();
}

// The new object's reference passes to the caller, who must release it.
void NewConfig(IConfig2** config) { *config = vel::RefPtr<IConfig2>(new Config).detach(); }

void NewRemoteConfig(IConfig2** config, const vel::WideString& machine) {
  *config = vel::RefPtr<IConfig2>(new RemoteConfig(machine)).detach();
}

IConfigEx& ExtensionOf(IConfig2& config) {
  auto* source = dynamic_cast<IGetInterface*>(&config);
  vel::Interface* extension = source ? source->getInterface(IConfigEx::kId) : nullptr;
  if (!extension) throw WithLocation(vel::NotFound2("IConfigEx"));
  // The downcast is valid because getInterface returns the IConfigEx base for this id, not the
  // IConfig2 base.
  return static_cast<IConfigEx&>(*extension);
}

vel::OstrelURL DefaultDatabaseURL() {
  return {vel::osdep::GetCachedLocalHostName(), vel::osdep::DefaultDatabaseName(), vel::QuarnURL()};
}

}  // namespace kq::dorvik::dorcfg
