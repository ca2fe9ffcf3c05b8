#pragma once

#include <chrono>
#include <cstdint>

// What both ends must agree on beside the messages.
namespace kq::wire {

// Neither end is silent for longer than this. A client gives up after so many in a row; an engine
// takes a client that has sent nothing for kClientSilenceLimit for gone, whatever it sent before.
constexpr std::chrono::seconds kHeartbeatInterval{1};
constexpr int kMissedHeartbeatLimit = 6;
constexpr std::chrono::seconds kClientSilenceLimit{10};
// An engine also takes a client for gone whose connection has taken no byte for so long while the
// engine has more to send it, so that one which stops reading can't hold on to what it was sent.
constexpr std::chrono::seconds kClientStallLimit{10};

// The engines' TCP port: HOSKEL_PORT, else 6399. Throws std::invalid_argument for a setting that is
// no port.
uint16_t EnginePort();

}  // namespace kq::wire
