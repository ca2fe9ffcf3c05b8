#pragma once

#include <cstdint>
#include <functional>

#include "platform/posix/RegistryTree.h"

// The registry is the file registry.txt in the home folder. Both functions return 0 or a Windows
// error number. A damaged file is the error "bad database", and is left for its owner to mend.
namespace kq::platform {

using RegistryVisitor = std::function<uint32_t(RegistryTree&)>;

// Returns what `read` makes of the current contents. Takes no lock and creates nothing.
uint32_t ReadRegistry(const RegistryVisitor& read);

// Stores what `change` makes of the current contents, if it returns 0. Changes from all threads and
// processes happen one after the other, and each either entirely or not at all.
uint32_t ChangeRegistry(const RegistryVisitor& change);

}  // namespace kq::platform
