#include "platform/Hosts.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/HostRecordOf.h"

namespace kq::platform {
namespace {

// Runs one of the reentrant lookups, which leave the entry's texts in the caller's buffer.
template <class Call>
std::optional<HostRecord> Lookup(Call call) {
  constexpr size_t kFirstBufferSize = 1024;
  for (size_t size = kFirstBufferSize;; size *= 2) {
    std::vector<char> buffer(size);
    hostent storage{};
    hostent* entry = nullptr;
    int reason = 0;
    if (call(&storage, buffer.data(), size, &entry, &reason) != ERANGE) return HostRecordOf(entry);
  }
}

}  // namespace

bool StartSockets() { return true; }

void StopSockets() {}

bool ClaimListeningPort(uintptr_t socket) {
  const int on = 1;
  return setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

std::optional<std::string> HostName() {
  char name[HOST_NAME_MAX + 1];
  if (gethostname(name, sizeof name) != 0) return {};
  return name;
}

std::optional<std::string> ComputerName() {
  constexpr size_t kMaxLength = 15;
  const auto name = HostName();
  if (!name) return {};
  return name->substr(0, std::min(name->find('.'), kMaxLength));
}

std::optional<HostRecord> FindHostByName(const char* name) {
  std::optional<std::string> own;
  if (!name || *name == '\0') {
    own = HostName();
    if (!own || own->empty()) return {};
    name = own->c_str();
  }
  return Lookup([&](auto... rest) { return gethostbyname2_r(name, AF_INET, rest...); });
}

std::optional<HostRecord> FindHostByAddress(uint32_t address) {
  return Lookup(
      [&](auto... rest) { return gethostbyaddr_r(&address, sizeof address, AF_INET, rest...); });
}

uint32_t ParseAddress(const char* text) { return inet_addr(text); }

std::string FormatAddress(uint32_t address) {
  char text[INET_ADDRSTRLEN];
  return inet_ntop(AF_INET, &address, text, sizeof text);
}

}  // namespace kq::platform
