#pragma once

#include "kq/vel/StringBase.h"

// What this machine is called.
namespace kq::vel::osdep {

// The name that the registry gives the machine in place of its own; false when there is none.
bool GetConfiguredMachineName(WideString& result);

// Adds the machine's TCP/IP domain, if the registry has one, to a name without a full stop.
WideString AppendDomain(const WideString& name);

// The system's short name for the machine, which needs no network; false when there is none.
bool GetShortHostName(WideString& result);

// The system's host name, else the short name, which takes no domain; false when there is neither.
bool GetHostNameRaw(WideString& result, bool withDomain);

// The configured name, else the system's, else "localhost". Read afresh on every call.
WideString GetLocalHostName(bool withDomain);

// GetLocalHostName(false) as it was at the first call.
const WideString& GetCachedLocalHostName();

}  // namespace kq::vel::osdep
