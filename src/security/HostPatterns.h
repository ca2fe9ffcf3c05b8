#pragma once

// The ways in which a host entry can name its hosts.

#include "kq/vel/TextView.h"

namespace kq::security {

// "*", or one to three groups of an IPv4 address and then "*", as in 10.1.*
bool IsAddressPattern(vel::WideView host);

// "*", or "*." and a host name, as in *.plant.example
bool IsDomainPattern(vel::WideView host);

// Runs of host-name characters with single dots between them.
bool IsHostName(vel::WideView host);

// An IPv4 address other than 0.0.0.0 and 255.255.255.255.
bool IsIPAddress(vel::WideView host);

bool HasWildcard(vel::WideView host);

}  // namespace kq::security
