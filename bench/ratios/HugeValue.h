#pragma once

#include <cstdint>
#include <string>

namespace kq::bench {

// How the rest of the engine fares while a peer writes a value of the largest size that the wire
// takes.
struct HugeValueFigures {
  // For each of the two values: the longest round trip of a writer of another variable, writing
  // back to back from before the value's first byte until its outcome, in seconds, and how many
  // round trips it made.
  double acceptedRoundTrip = 0;
  uint64_t acceptedRoundTrips = 0;
  double refusedRoundTrip = 0;
  uint64_t refusedRoundTrips = 0;
  // Status callbacks throughout of a subscriber of that other variable and of one of the variable
  // that takes the values, which should be none.
  uint64_t statuses = 0;
  // The bytes of either value; the engine's resident memory before the accepted one, and its peak
  // while it took it.
  double valueBytes = 0;
  double bytesBefore = 0;
  double peakBytes = 0;
};

// 256 MiB of raw bytes, which the engine takes, and a Vector of empty Dictionaries as large, which
// it refuses since it would decode to far more: each written by hand on the wire, by a peer of its
// own, to a new variable of the plant's process on the engine at `port`, which passes the first on
// to a subscriber. `engine` is the engine's process id.
HugeValueFigures WriteHugeValues(uint16_t port, const std::string& engine);

}  // namespace kq::bench
