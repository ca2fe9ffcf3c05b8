#include "platform/Hosts.h"

#include <winsock2.h>

#include <cstring>

#include "platform/HostRecordOf.h"

namespace kq::platform {

bool StartSockets() {
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

void StopSockets() { WSACleanup(); }

bool ClaimListeningPort(uintptr_t socket) {
  const BOOL on = TRUE;
  return setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
                    sizeof on) == 0;
}

std::optional<std::string> HostName() {
  char name[MAX_PATH + 1];
  if (gethostname(name, sizeof name) != 0) return {};
  return name;
}

std::optional<std::string> ComputerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) return {};
  return name;
}

// The entry of a lookup lies in storage of the calling thread, until that thread's next lookup.
std::optional<HostRecord> FindHostByName(const char* name) {
  return HostRecordOf(gethostbyname(name));
}

std::optional<HostRecord> FindHostByAddress(uint32_t address) {
  return HostRecordOf(
      gethostbyaddr(reinterpret_cast<const char*>(&address), sizeof address, AF_INET));
}

uint32_t ParseAddress(const char* text) { return inet_addr(text); }

std::string FormatAddress(uint32_t address) {
  // Unlike inet_ntoa, this needs no started socket library.
  uint8_t bytes[sizeof address];
  std::memcpy(bytes, &address, sizeof address);
  std::string text;
  for (const uint8_t byte : bytes) text += std::to_string(byte) + '.';
  text.pop_back();
  return text;
}

}  // namespace kq::platform
