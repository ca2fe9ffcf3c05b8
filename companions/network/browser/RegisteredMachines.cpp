#include "interfaces/Browser.h"
#include "kq/vel/osdep/RegKey.h"
#include "network/Guarded.h"

// The machines are the value names of one key. It is the user's own, so that registering a machine
// takes no administrator.
namespace {

using namespace kq;
using vel::osdep::RegKey;

template <class Use>
bool WithMachinesKey(Use use) {
  return Succeeded(net::GuardedHResult([&] {
    RegKey key(RegKey::CurrentUser, uR"(Quarn\Browser Machines)", /*readOnly=*/false,
               /*create=*/true);
    use(key);
    return hresult::kOk;
  }));
}

// No path could name a machine with a backslash.
bool IsMachineName(vel::WideView name) { return !name.empty() && name.find(u'\\') == name.npos; }

}  // namespace

bool KTP_RegisterBrowserMachine(const char16_t* machine) {
  return IsMachineName(machine) &&
         WithMachinesKey([&](RegKey& key) { key.setString(machine, u""); });
}

bool KTP_UnregisterBrowserMachine(const char16_t* machine) {
  return IsMachineName(machine) && WithMachinesKey([&](RegKey& key) { key.deleteValue(machine); });
}

bool KTP_GetBrowserMachines(vel::Vector<vel::WideString>* machines) {
  return machines && WithMachinesKey([&](RegKey& key) { *machines = key.valueNames(); });
}
