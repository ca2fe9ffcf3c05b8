#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Host names and IPv4 addresses, safe on any thread. Names are in the ANSI code page, addresses in
// network byte order.
namespace kq::platform {

// Calls are counted. HostName and the lookups may fail while none is outstanding.
bool StartSockets();
void StopSockets();

// For a socket that is about to be bound and to listen: it shares its port with no other listener,
// and gets it even if the last one has only just ended.
bool ClaimListeningPort(uintptr_t socket);

std::optional<std::string> HostName();

// The short name, of at most 15 characters, that needs no network.
std::optional<std::string> ComputerName();

struct HostRecord {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<uint32_t> addresses;
};

// Both may wait for a name server. The empty or null name is this machine's own, as HostName
// gives it.
std::optional<HostRecord> FindHostByName(const char* name);
std::optional<HostRecord> FindHostByAddress(uint32_t address);

inline constexpr uint32_t kNoAddress = 0xFFFFFFFF;

// As inet_addr: kNoAddress for a text that is no address.
uint32_t ParseAddress(const char* text);

// As inet_ntoa.
std::string FormatAddress(uint32_t address);

}  // namespace kq::platform
