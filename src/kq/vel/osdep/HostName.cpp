/*
 * Finds a name for this machine by trying one source after another: the configured name in the
 * registry, the system's host name, the computer name and finally a fixed word. A later source is
 * asked only when the one before it has nothing. The results are built anew on each call, except
 * for the one name that is kept for the life of the process.
 */
#include "kq/vel/osdep/HostName.h"

#include <algorithm>

#include "kq/vel/osdep/MachineSetting.h"
#include "platform/Hosts.h"

namespace kq::vel::osdep {
namespace {

constexpr char16_t kTcpipKey[] = uR"(SYSTEM\CurrentControlSet\Services\Tcpip\Parameters)";

WideString FirstWord(std::string_view text) {
  constexpr char kBlanks[] = " \t";
  // Text of blanks alone gives npos, which min turns into the length, so the result is empty.
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return WideString(text.substr(0, text.find_first_of(kBlanks)));
}

}  // namespace

bool GetConfiguredMachineName(WideString& result) {
  const auto name = ReadMachineSetting(u"Quarn", u"MachineName");
  if (name) result = *name;
  return name.has_value();
}

WideString AppendDomain(const WideString& name) {
  if (name.find(u'.') != WideString::npos) return name;
  const auto domain = ReadMachineSetting(kTcpipKey, u"Domain", RegKey::LocalMachine, u"");
  if (!domain) return name;
  // Both example.com and .example.com turn web01 into web01.example.com.
  return domain->view().starts_with(u'.') ? name + *domain : name + u'.' + *domain;
}

bool GetShortHostName(WideString& result) {
  const auto name = platform::ComputerName();
  if (name) result = FirstWord(*name);
  return name.has_value();
}

bool GetHostNameRaw(WideString& result, bool withDomain) {
  const auto name = platform::HostName();
  if (!name) return GetShortHostName(result);
  result = withDomain ? AppendDomain(FirstWord(*name)) : FirstWord(*name);
  return true;
}

WideString GetLocalHostName(bool withDomain) {
  WideString name;
  if (GetConfiguredMachineName(name)) return withDomain ? AppendDomain(name) : name;
  return GetHostNameRaw(name, withDomain) ? name : u"localhost";
}

const WideString& GetCachedLocalHostName() {
  // Never deleted, so the reference stays valid even while other statics are destroyed.
  static const auto& name = *new WideString(GetLocalHostName(false));
  return name;
}

}  // namespace kq::vel::osdep
