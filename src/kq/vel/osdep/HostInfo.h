#pragma once

#include <bit>
#include <cstdint>
#include <deque>
#include <optional>

#include "kq/vel/Noncopyable.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "kq/vel/osdep/CriticalSection.h"
#include "kq/vel/osdep/HostName.h"
#include "kq/vel/osdep/SocketInit.h"
#include "platform/Hosts.h"

// Which names and IPv4 addresses mean this machine, and the resolution of the others. Addresses are
// in network byte order. Everything here may be called on any thread, and whatever takes or gives a
// name may wait for a name server.
namespace kq::vel::osdep {

static_assert(std::endian::native == std::endian::little);
inline constexpr uint32_t kLoopbackAddress = 0x0100007F;  // 127.0.0.1

// The names and addresses of this machine, gathered once and never refreshed.
class HostInfo : Noncopyable {
 public:
  using Lookup = std::optional<platform::HostRecord> (*)(const char* name);

  // The process's instance. Only the first call's `resolve` counts.
  static HostInfo& instance(bool resolve);

  // Without `resolve` nothing is ever looked up, and no name or address is local.
  explicit HostInfo(bool resolve, Lookup lookup = platform::FindHostByName);
  virtual ~HostInfo() = default;

  bool isLocalAddress(uint32_t address) const;

  // Looks an unknown name up, and remembers the answer: for good if it is local, else until 50
  // other names have been found not to be.
  bool isLocalName(const WideString& name);

  const platform::HostRecord& hostEntry() const { return hostEntry_; }
  Vector<WideString> names() const;
  const Vector<uint32_t>& addresses() const { return addresses_; }

  // 0 when there is none.
  uint32_t firstAddress() const;

 private:
  // Fixed once the constructor has returned.
  const bool resolve_;
  const Lookup lookup_;
  std::optional<SocketInit> socketInit_;
  platform::HostRecord hostEntry_;
  Vector<uint32_t> addresses_;

  mutable CriticalSection lock_;
  Vector<WideString> names_;         // Guarded by lock_.
  std::deque<WideString> notLocal_;  // Guarded by lock_; oldest first.
};

// Whether the address is a loopback address or one of this machine's own.
bool IsLocalAddress(uint32_t address);

// Whether the name, or the address written as text, means this machine.
bool IsLocalHostName(const WideString& name);

// The same without the process's instance, which a module that gets unloaded would leave behind.
bool IsLocalHostName(const WideString& name, HostInfo& info);

// kLoopbackAddress for whatever means this machine. Throws NotResolvedException.
uint32_t GetRemoteHostAddress(const WideString& name);

// The name of the host with the address, which the second form takes as text. Throws
// NotResolvedException.
AnsiString GetRemoteHostName(uint32_t address, bool withDomain);
AnsiString GetRemoteHostName(const AnsiString& address, bool withDomain);

}  // namespace kq::vel::osdep
