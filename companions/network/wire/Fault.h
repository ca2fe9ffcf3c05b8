#pragma once

#include <cstdint>

#include "interfaces/HResult.h"

namespace kq::wire {

// Why an item, a write or a listing failed.
enum class Fault : uint8_t {
  None,

  // Told by an engine. These numbers are on the wire.
  NoSuchVariable,
  ProcessNotRunning,
  AccessDenied,
  InvalidURL,
  InvalidValue,
  ConfigurationUnreadable,

  // Found by a client: the engine itself is out of reach.
  NameNotResolved,
  NoRoute,
  NothingListening,
  Disconnected,
  ProtocolViolation,
};

constexpr bool IsOutOfReach(Fault fault) { return fault >= Fault::NameNotResolved; }

// How a fault shows in a value's quality, and as a call's result.
uint64_t QualityOf(Fault fault);
HResult ResultOf(Fault fault);

}  // namespace kq::wire
