#include "platform/Handles.h"

namespace kq::platform {

// A process may hold millions of handles, sockets among them.
std::optional<uint64_t> HandleLimit() noexcept { return {}; }

}  // namespace kq::platform
