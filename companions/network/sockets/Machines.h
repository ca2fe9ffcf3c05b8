#pragma once

#include <algorithm>
#include <vector>

#include "kq/vel/StringBase.h"
#include "kq/vel/osdep/HostName.h"

namespace kq::net {

// This machine's own names: the one it is configured with and those that the system gives it, each
// with and without the domain. A name server might give them an address on which no engine listens.
inline std::vector<vel::WideString> LocalNames() {
  std::vector<vel::WideString> names{u".", u"localhost", u"127.0.0.1"};
  for (const bool withDomain : {false, true}) {
    names.push_back(vel::osdep::GetLocalHostName(withDomain));
    if (vel::WideString name; vel::osdep::GetHostNameRaw(name, withDomain)) names.push_back(name);
  }
  if (vel::WideString name; vel::osdep::GetShortHostName(name)) names.push_back(name);
  return names;
}

// Whether the name is known to mean this machine without asking a name server. The names are those
// of the first call.
inline bool IsPlainlyLocal(const vel::WideString& machine) {
  static const auto& names = *new std::vector<vel::WideString>(LocalNames());
  return std::ranges::find(names, machine) != names.end();
}

}  // namespace kq::net
