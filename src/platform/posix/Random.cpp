#include "platform/Random.h"

#include <unistd.h>

namespace kq::platform {

bool CreateGuid(std::array<uint8_t, 16>& bytes) noexcept {
  if (getentropy(bytes.data(), bytes.size()) != 0) return false;

  // The version is the top four bits of the third group, the variant the top two of the fourth.
  constexpr size_t kVersionByte = 7;
  constexpr size_t kVariantByte = 8;
  bytes[kVersionByte] = (bytes[kVersionByte] & 0x0F) | 0x40;
  bytes[kVariantByte] = (bytes[kVariantByte] & 0x3F) | 0x80;
  return true;
}

}  // namespace kq::platform
