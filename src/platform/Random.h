#pragma once

#include <array>
#include <cstdint>

namespace kq::platform {

// Makes a random (version 4) identifier, in the memory layout of a GUID. False when it can't.
bool CreateGuid(std::array<uint8_t, 16>& bytes) noexcept;

}  // namespace kq::platform
