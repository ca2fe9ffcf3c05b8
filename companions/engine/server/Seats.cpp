/*
 * Turns a descriptor limit into a seat count: 1024 gives 992, and 33 or less gives one.
 */
#include "engine/server/Seats.h"

#include <algorithm>

namespace kq::engine {

Seats::Seats(std::optional<uint64_t> descriptors) {
  if (descriptors) count_ = std::max<uint64_t>(*descriptors, kReserve + 1) - kReserve;
}

std::optional<Seats::Seat> Seats::take() {
  if (count_ && *taken_ >= *count_) return {};
  return Seat(taken_);
}

}  // namespace kq::engine
