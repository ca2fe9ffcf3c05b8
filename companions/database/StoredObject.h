#pragma once

#include <memory>

#include "database/Database.h"
#include "interfaces/Qcs.h"

namespace kq::database {

// A handle on an object. It holds no state but the object's identity, so it outlasts rollbacks,
// sees the commits of others, and may be shared by threads.
ComPtr<IqcsObject> NewStoredObject(std::shared_ptr<Database> database, const ObjectRef& object);

}  // namespace kq::database
