#pragma once

#include "support/ChildProcess.h"

namespace kq::test {

// Denies a host, by name or pattern, all access to a process of this machine:
//   machine.run(kDenyHost, {"plant", "north"})
extern const ChildRole kDenyHost;

}  // namespace kq::test
