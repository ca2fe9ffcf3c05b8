#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace kq::platform {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

inline constexpr std::chrono::sys_days kFileTimeEpoch = std::chrono::year(1601) / 1 / 1;

// Unsigned, since a file may carry any time at all.
inline uint64_t FileTimeOf(const timespec& time) {
  constexpr Ticks kUntil1970 = std::chrono::sys_days() - kFileTimeEpoch;
  const auto fraction = std::chrono::floor<Ticks>(std::chrono::nanoseconds(time.tv_nsec));
  return static_cast<uint64_t>(time.tv_sec) * Ticks::period::den + (kUntil1970 + fraction).count();
}

}  // namespace kq::platform
