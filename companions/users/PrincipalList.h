#pragma once

#include <vector>

#include "kq/vel/Guid.h"
#include "kq/vel/StringBase.h"
#include "security/Principals.h"

namespace kq::users {

struct Principal {
  security::PrincipalKind kind;
  vel::Guid guid;
  vel::WideString name;
};

// The built-in principals, then those of the file, if there is one. It is UTF-8 text:
//
//   # The night shift
//   user {1B0E5C4A-7F21-4D63-9A58-C3E07D2B6F14} Ada Byron
//   group {8D47A1E9-25BC-4F70-B6D3-0A9E41C85F27} Night shift
//
// Throws when the file can't be read or has a line of another form.
std::vector<Principal> ReadPrincipals(const vel::WideString& path);

}  // namespace kq::users
