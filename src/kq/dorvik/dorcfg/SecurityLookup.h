#pragma once

#include "kq/vel/Guid.h"
#include "kq/vel/StringBase.h"
#include "security/AccessRights.h"

namespace kq::dorvik::dorcfg {

// Grants the rights 0x1, 0x2 and 0x8 as chosen, and leaves all others unspecified.
security::AccessRights RightsFromFlags(bool right1, bool right2, bool right8);

// The id of a principal of this machine's user store. Both throw NonexistentException2.
vel::Guid LookupSecurityUser(const vel::WideString& name);
vel::Guid LookupSecurityGroup(const vel::WideString& name);

}  // namespace kq::dorvik::dorcfg
