#pragma once

#include <cstdint>
#include <optional>

namespace kq::platform {

// How many files and sockets this process may hold open at once: nothing where the system sets no
// limit of its own below what memory allows.
std::optional<uint64_t> HandleLimit() noexcept;

}  // namespace kq::platform
