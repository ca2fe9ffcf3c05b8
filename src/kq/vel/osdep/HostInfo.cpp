#include "kq/vel/osdep/HostInfo.h"

#include <algorithm>

#include "kq/vel/osdep/OSException.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kUnknownName{"GetRemoteHostAddress", 67};
constexpr ThrowSite kUnknownAddress{"GetRemoteHostName", 85};
constexpr ThrowSite kBadAddressLength{"GetRemoteHostName", 94};
constexpr ThrowSite kNotAnAddress{"GetRemoteHostName", 102};

constexpr uint32_t kMaxNameLength = 512;
constexpr uint32_t kMaxNamesNotLocal = 50;

template <class Items, class Item>
bool Holds(const Items& items, const Item& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

template <class Items, class Item>
void AddIfMissing(Items& items, const Item& item) {
  if (!Holds(items, item)) items.push_back(item);
}

// 127.0.0.0/8 without its network and broadcast addresses.
bool IsLoopback(uint32_t address) {
  constexpr uint32_t kNetwork = 0x0000007F;
  constexpr uint32_t kBroadcast = 0xFFFFFF7F;
  return (address & 0xFF) == kNetwork && address != kNetwork && address != kBroadcast;
}

// The address that the name spells out, unless that is 0 or the error value.
std::optional<uint32_t> LiteralAddress(const WideString& name) {
  const uint32_t address = platform::ParseAddress(AnsiString(name).c_str());
  if (address == 0 || address == platform::kNoAddress) return {};
  return address;
}

// `info()` is called only when the text alone doesn't tell, since its first call asks a name
// server.
template <class Info>
bool MeansThisMachine(const WideString& name, Info info) {
  if (name.empty() || name.length() > kMaxNameLength) return false;
  const auto address = LiteralAddress(name);
  if (!address) return info().isLocalName(name);
  return IsLoopback(*address) || info().isLocalAddress(*address);
}

}  // namespace

HostInfo& HostInfo::instance(bool resolve) {
  // Never destroyed: other threads may ask while the process exits, and the socket library must
  // not be stopped while a module is being unloaded.
  static HostInfo& info = *new HostInfo(resolve);
  return info;
}

HostInfo::HostInfo(bool resolve, Lookup lookup) : resolve_(resolve), lookup_(lookup) {
  if (!resolve_) return;
  const AnsiString localName(GetLocalHostName(false));
  socketInit_.emplace();

  hostEntry_ = lookup_(localName.c_str())
                   .value_or(platform::HostRecord{localName.c_str(), {}, {kLoopbackAddress}});
  for (const uint32_t address : hostEntry_.addresses) addresses_.push_back(address);
  for (const std::string& alias : hostEntry_.aliases) names_.push_back(WideString(alias));
  AddIfMissing(addresses_, kLoopbackAddress);
  AddIfMissing(names_, WideString(u"localhost"));

  WideString name;
  if (GetConfiguredMachineName(name)) AddIfMissing(names_, name);
  if (const auto hostName = platform::HostName()) AddIfMissing(names_, WideString(*hostName));
  if (GetShortHostName(name)) AddIfMissing(names_, name);
}

bool HostInfo::isLocalAddress(uint32_t address) const { return Holds(addresses_, address); }

bool HostInfo::isLocalName(const WideString& name) {
  ReleasableGuard guard(&lock_);
  if (Holds(names_, name)) return true;
  if (Holds(notLocal_, name)) return false;

  // A name server that doesn't answer mustn't hold up the questions that need none.
  guard.release();
  const auto host = resolve_ ? lookup_(AnsiString(name).c_str()) : std::nullopt;
  const bool isLocal = host && std::any_of(host->addresses.begin(), host->addresses.end(),
                                           [&](uint32_t one) { return isLocalAddress(one); });
  guard.reset(&lock_);

  if (isLocal) {
    AddIfMissing(names_, name);
  } else {
    AddIfMissing(notLocal_, name);
  }
  if (notLocal_.size() > kMaxNamesNotLocal) notLocal_.pop_front();
  return isLocal;
}

Vector<WideString> HostInfo::names() const {
  const CriticalSectionGuard guard(lock_);
  return names_;
}

uint32_t HostInfo::firstAddress() const { return addresses_.empty() ? 0 : addresses_[0]; }

bool IsLocalAddress(uint32_t address) {
  return address != 0 && (IsLoopback(address) || HostInfo::instance(true).isLocalAddress(address));
}

bool IsLocalHostName(const WideString& name) {
  return MeansThisMachine(name, []() -> HostInfo& { return HostInfo::instance(true); });
}

bool IsLocalHostName(const WideString& name, HostInfo& info) {
  return MeansThisMachine(name, [&]() -> HostInfo& { return info; });
}

uint32_t GetRemoteHostAddress(const WideString& name) {
  auto address = LiteralAddress(name);
  if (!address) {
    if (IsLocalHostName(name)) return kLoopbackAddress;
    // The empty name, which is never local, is looked up too: it stands for this machine's own
    // entry. Nothing may have started the socket library for it yet.
    const SocketInit sockets;
    const auto host = platform::FindHostByName(AnsiString(name).c_str());
    if (!host || host->addresses.empty()) throw WithLocation(NotResolvedException(), kUnknownName);
    address = host->addresses.front();
  }
  return IsLocalAddress(*address) ? kLoopbackAddress : *address;
}

AnsiString GetRemoteHostName(uint32_t address, bool withDomain) {
  if (IsLocalAddress(address)) return AnsiString(GetLocalHostName(withDomain));
  const auto host = platform::FindHostByAddress(address);
  if (!host) throw WithLocation(NotResolvedException(), kUnknownAddress);
  return withDomain ? AnsiString(AppendDomain(WideString(host->name))) : AnsiString(host->name);
}

AnsiString GetRemoteHostName(const AnsiString& address, bool withDomain) {
  if (address.empty() || address.length() > kMaxNameLength) {
    throw WithLocation(NotResolvedException(), kBadAddressLength);
  }
  const uint32_t parsed = platform::ParseAddress(address.c_str());
  if (parsed == platform::kNoAddress) throw WithLocation(NotResolvedException(), kNotAnAddress);
  return GetRemoteHostName(parsed, withDomain);
}

}  // namespace kq::vel::osdep
