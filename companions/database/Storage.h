#pragma once

#include <memory>

#include "database/Database.h"
#include "interfaces/Qcs.h"

namespace kq::database {

// A configuration as its clients see it: the storage, with the gate and the other interfaces.
ComPtr<IqcsStorage> NewStorage(std::shared_ptr<Database> database);

}  // namespace kq::database
