#include "platform/Handles.h"

#include <sys/resource.h>

namespace kq::platform {

std::optional<uint64_t> HandleLimit() noexcept {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  return limit.rlim_cur;
}

}  // namespace kq::platform
