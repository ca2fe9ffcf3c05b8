/*
 * Tells which Windows this is and whether it has terminal services. The tests that take a version
 * work on that alone, apart from the lookups for terminal services. IsWindows2000 and its like
 * without an argument apply them to the running system once and keep the answer in a static.
 */
#include "kq/vel/osdep/OSVersion.h"

#include <array>
#include <string_view>

#include "platform/Errors.h"
#include "platform/Registry.h"

namespace kq::vel::osdep {
namespace {

// Before version 5 the first of the product's suites tells.
bool IsTerminalServerProduct() {
  platform::KeyHandle key = nullptr;
  if (platform::OpenKey(platform::RootKey(platform::RegistryRoot::LocalMachine),
                        "SYSTEM\\CurrentControlSet\\Control\\ProductOptions",
                        platform::kKeyReadControl | platform::kKeyQueryValue,
                        key) != platform::kErrorSuccess)
    return false;

  constexpr uint32_t kSuitesRoom = 256;
  // The extra byte stays zero, so the text is terminated even if the value fills all 256.
  std::array<char, kSuitesRoom + 1> suites{};
  uint32_t type = 0;
  uint32_t size = kSuitesRoom;
  const uint32_t error = platform::QueryValue(key, "ProductSuite", type, suites.data(), size);
  platform::CloseKey(key);
  // The view ends at the first zero byte, so any further suites in the list are not compared.
  return error == platform::kErrorSuccess && std::string_view(suites.data()) == "Terminal Server";
}

}  // namespace

int32_t GetPlatform(const platform::SystemVersion& system) {
  // Any platform other than 9x counts as NT.
  return system.platformId == platform::kPlatformId9x ? kPlatform9x : kPlatformNT;
}

OSVersion GetOSVersion() {
  const platform::SystemVersion system = platform::QuerySystemVersion();
  return {system.major, system.minor};
}

bool IsWindows2000() {
  static const bool answer = IsWindows2000(GetOSVersion());
  return answer;
}

bool IsWindowsXP() {
  static const bool answer = IsWindowsXP(GetOSVersion());
  return answer;
}

bool IsWindowsVista() {
  static const bool answer = IsWindowsVista(GetOSVersion());
  return answer;
}

bool IsTerminalServices(const platform::SystemVersion& system) {
  if (system.platformId != platform::kPlatformIdNt) return false;
  // Must come before the test for version 5, which Windows 2000 would pass too. Version 6.0 gives
  // true directly, while 4.0 goes to the registry.
  if (IsWindows2000({system.major, system.minor})) return platform::HasTerminalSuite();
  return system.major >= 5 || IsTerminalServerProduct();
}

bool IsTerminalServices() {
  static const bool answer = IsTerminalServices(platform::QuerySystemVersion());
  return answer;
}

}  // namespace kq::vel::osdep
