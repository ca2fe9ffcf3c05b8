#pragma once

#include "kq/vel/StringBase.h"
#include "kq/vel/osdep/HostName.h"

namespace kq::net {

// Whether the name is known to mean this machine without asking a name server.
inline bool IsPlainlyLocal(const vel::WideString& machine) {
  return machine == u"." || machine == u"localhost" || machine == u"127.0.0.1" ||
         machine == vel::osdep::GetCachedLocalHostName();
}

}  // namespace kq::net
