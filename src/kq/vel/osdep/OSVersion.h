#pragma once

#include <cstdint>

#include "platform/SystemVersion.h"

namespace kq::vel::osdep {

inline constexpr int32_t kPlatform9x = 1;
inline constexpr int32_t kPlatformNT = 2;

// Every platform other than 9x counts as NT.
int32_t GetPlatform(const platform::SystemVersion& system = platform::QuerySystemVersion());

struct OSVersion {
  uint32_t major;
  uint32_t minor;

  bool operator==(const OSVersion&) const = default;
};

OSVersion GetOSVersion();

constexpr bool IsWindows2000(OSVersion version) { return version == OSVersion{5, 0}; }
constexpr bool IsWindowsXP(OSVersion version) { return version == OSVersion{5, 1}; }
constexpr bool IsWindowsVista(OSVersion version) { return version == OSVersion{6, 0}; }

// The same tests of the running system, each computed once.
bool IsWindows2000();
bool IsWindowsXP();
bool IsWindowsVista();

// Whether sessions have name spaces of their own, so that a kernel object shared between them needs
// the prefix "Global\". For the running system it is computed once.
bool IsTerminalServices(const platform::SystemVersion& system);
bool IsTerminalServices();

}  // namespace kq::vel::osdep
