/*
 * Hands out a storage object on this machine's configuration file, and refuses a request that
 * names another machine. The extended form unpacks its descriptor and passes the work to the plain
 * one. Both run in Operation, so exceptions reach the caller as results.
 */
#include "database/FileFormat.h"
#include "database/Storage.h"
#include "interfaces/QcsLibraries.h"
#include "kq/vel/osdep/CodePage.h"
#include "kq/vel/osdep/HostInfo.h"

namespace kq {
namespace {

using namespace database;

bool IsThisMachine(const vel::WideString& name) {
  // An empty name and a dot mean this machine, without a look at the host's names.
  if (name.empty() || name == u".") return true;
  vel::osdep::HostInfo info(true);
  return vel::osdep::IsLocalHostName(name, info);
}

}  // namespace

// There is nothing to start or stop: a file is open for as long as any of its objects lives.
HResult qcsInitialize(uint32_t /*reserved*/) { return hresult::kOk; }
HResult qcsFinalize() { return hresult::kOk; }

HResult qcsGetConfiguration(const char16_t* machineName, uint32_t /*options*/,
                            IqcsStorage** configuration) {
  return Operation<IqcsStorage>([&] {
    // Done before anything else can fail, so that the caller finds null after a refusal.
    IqcsStorage*& result = Cleared(configuration);
    const vel::WideString machine(machineName);
    if (!IsThisMachine(machine))
      throw Refusal(hresult::kNoConfigurationInterface, "The configuration of " +
                                                            vel::osdep::WideToAnsi(machine) +
                                                            " can be opened only on that machine.");
    // Assigned only once all else has succeeded; detach gives the reference up to the caller.
    result = NewStorage(Database::open(ConfigurationPath())).detach();
  });
}

HResult qcsGetConfigurationEx(const QcsConfigurationDescriptor* descriptor,
                              IqcsStorage** configuration) {
  return Operation<IqcsStorage>([&] {
    // The checks below can throw before the plain form gets to clear the result.
    Cleared(configuration);
    // Only a shorter size is refused, so a caller with a longer descriptor gets through.
    if (Required(descriptor).size < sizeof *descriptor)
      throw Refusal(hresult::kInvalidArgument, "The descriptor is too short.");
    const bool isNamed = descriptor->fields & QcsConfigurationDescriptor::kHasMachineName;
    return qcsGetConfiguration(isNamed ? descriptor->machineName : nullptr, descriptor->options,
                               configuration);
  });
}

}  // namespace kq
