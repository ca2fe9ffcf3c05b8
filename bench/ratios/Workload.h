#pragma once

#include <cstddef>
#include <cstdint>

// What each side of a comparison is given to do, so that both sides do the same.
namespace kq::bench {

// Values sent one at a time, each waited for, for the median time from writer to reader.
constexpr int kPings = 5000;
// Doubles in a stream, and how many of them may be on their way at once, so that nothing need be
// dropped.
constexpr uint64_t kStreamValues = 2'000'000;
constexpr uint64_t kStreamWindow = 20'000;
// Arrays of a million doubles, 8 MB each, in a stream, and how many may be on their way at once.
constexpr uint64_t kArrayElements = 1'000'000;
constexpr std::size_t kArrayBytes = kArrayElements * sizeof(double);
constexpr int kArrays = 24;
constexpr uint64_t kArrayWindow = 4;

// How long any one step may take, however loaded the machine is, in milliseconds.
constexpr int32_t kTimeout = 30'000;

}  // namespace kq::bench
