#pragma once

#include <chrono>
#include <cstdint>

// What both ends must agree on beside the messages.
namespace kq::wire {

// An engine is never silent for longer than this; a client gives up after so many in a row.
constexpr std::chrono::seconds kHeartbeatInterval{1};
constexpr int kMissedHeartbeatLimit = 6;

// The engines' TCP port: HOSKEL_PORT, else 6399. Throws std::invalid_argument for a setting that is
// no port.
uint16_t EnginePort();

}  // namespace kq::wire
