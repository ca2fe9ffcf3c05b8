#include "platform/SystemVersion.h"

#include <windows.h>

#include "platform/windows/SystemFunction.h"

namespace kq::platform {

SystemVersion QuerySystemVersion() noexcept {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
}

bool HasTerminalSuite() noexcept {
  const auto setCondition =
      FindSystemFunction<decltype(VerSetConditionMask)>("ntdll.dll", "VerSetConditionMask");
  const auto verify =
      FindSystemFunction<decltype(VerifyVersionInfoA)>("KERNEL32.DLL", "VerifyVersionInfoA");
  if (!setCondition || !verify) return false;

  OSVERSIONINFOEXA wanted{};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.wSuiteMask = VER_SUITE_TERMINAL;
  return verify(&wanted, VER_SUITENAME, setCondition(0, VER_SUITENAME, VER_AND));
}

}  // namespace kq::platform
