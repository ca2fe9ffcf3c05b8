#pragma once

// The ways in which a host entry can name its hosts.

#include "kq/vel/String.h"

namespace kq::security {

// "*", or one to three groups of an IPv4 address and then "*", as in 10.1.*
bool IsAddressPattern(const vel::WideString& host);

// "*", or "*." and a host name, as in *.plant.example
bool IsDomainPattern(const vel::WideString& host);

// Runs of host-name characters with single dots between them.
bool IsHostName(const vel::WideString& host);

// An IPv4 address other than 0.0.0.0 and 255.255.255.255.
bool IsIPAddress(const vel::WideString& host);

bool HasWildcard(const vel::WideString& host);

}  // namespace kq::security
