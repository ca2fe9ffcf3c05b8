#include "interfaces/Browser.h"

#include <new>

#include "kq/vel/osdep/RegKey.h"
#include "network/Guarded.h"

// The machines are the value names of one key. It is the user's own, so that registering a machine
// takes no administrator.
namespace {

using namespace kq;
using vel::osdep::RegKey;

template <class Use>
HResult WithMachinesKey(Use use) {
  return net::GuardedHResult([&] {
    RegKey key(RegKey::CurrentUser, uR"(Quarn\Browser Machines)", /*readOnly=*/false,
               /*create=*/true);
    use(key);
    return hresult::kOk;
  });
}

// No path could name a machine with a backslash.
bool IsMachineName(vel::WideView name) { return !name.empty() && name.find(u'\\') == name.npos; }

}  // namespace

bool KTP_RegisterBrowserMachine(const char16_t* machine) {
  return IsMachineName(machine) &&
         Succeeded(WithMachinesKey([&](RegKey& key) { key.setString(machine, u""); }));
}

bool KTP_UnregisterBrowserMachine(const char16_t* machine) {
  return IsMachineName(machine) &&
         Succeeded(WithMachinesKey([&](RegKey& key) { key.deleteValue(machine); }));
}

bool KTP_GetBrowserMachines(vel::Vector<vel::WideString>* machines) {
  if (!machines) return false;
  const HResult result = WithMachinesKey([&](RegKey& key) { *machines = key.valueNames(); });
  // The caller tells running out of memory from a list that can't be read.
  if (result == hresult::kOutOfMemory) throw std::bad_alloc();
  return Succeeded(result);
}
