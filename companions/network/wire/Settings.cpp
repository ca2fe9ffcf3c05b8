/*
 * Reads the engines' port from the environment, with a default for a missing or empty setting.
 */
#include "network/wire/Settings.h"

#include <charconv>
#include <stdexcept>

#include "platform/Environment.h"

namespace kq::wire {

uint16_t EnginePort() {
  constexpr uint16_t kDefaultPort = 6399;
  const std::string text = platform::EnvironmentValue("HOSKEL_PORT").value_or("");
  if (text.empty()) return kDefaultPort;

  uint16_t port = 0;
  const char* const end = text.data() + text.size();
  // For 70000, from_chars reaches the end but leaves port at 0, so the zero test catches overflow
  // too.
  if (std::from_chars(text.data(), end, port).ptr != end || port == 0)
    throw std::invalid_argument("HOSKEL_PORT is no port number: " + text);
  return port;
}

}  // namespace kq::wire
