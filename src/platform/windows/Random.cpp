#include "platform/Random.h"

#include <cstring>

#include <objbase.h>

namespace kq::platform {

bool CreateGuid(std::array<uint8_t, 16>& bytes) noexcept {
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return false;
  std::memcpy(bytes.data(), &guid, sizeof(guid));
  return true;
}

}  // namespace kq::platform
