#include <algorithm>
#include <limits>
#include <optional>

#include "kq/vel/osdep/HostInfo.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Hosts.h"
#include "security/ACL.h"
#include "security/AccessToken.h"
#include "security/HostPatterns.h"
#include "security/Principals.h"

namespace kq::security {
namespace {

namespace osdep = vel::osdep;
using HostEntries = vel::Vector<HostEntry>;

// Gathers the rights of the most specific among the matching entries.
class BestMatch {
 public:
  void addExact(const HostEntry& entry) { add(entry, std::numeric_limits<ptrdiff_t>::max()); }

  void addPattern(const HostEntry& entry) {
    add(entry, std::count(entry.host().begin(), entry.host().end(), u'.'));
  }

  // Whether anything but "*" has matched.
  bool isSpecific() const { return specificity_ != 0; }
  const AccessRights& rights() const { return rights_; }

 private:
  void add(const HostEntry& entry, ptrdiff_t specificity) {
    if (specificity > specificity_) {
      specificity_ = specificity;
      rights_ = entry.rights();
    } else if (specificity == specificity_) {
      rights_.merge(entry.rights());
    }
  }

  ptrdiff_t specificity_ = 0;
  AccessRights rights_ = AccessRights::unspecified();
};

// The merged rights of the entries whose host resolves to the address; none when no host does.
std::optional<AccessRights> MatchResolved(const HostEntries& entries, uint32_t address,
                                          bool strict) {
  std::optional<AccessRights> rights;
  std::optional<bool> isLocal;  // Not asked before it is needed, since asking may resolve a name.
  for (const HostEntry& entry : entries) {
    if (HasWildcard(entry.host())) continue;
    try {
      if (osdep::GetRemoteHostAddress(entry.host()) != address) {
        if (!isLocal) isLocal = osdep::IsLocalAddress(address);
        if (!*isLocal || !osdep::IsLocalHostName(entry.host())) continue;
      }
      if (!rights) rights = AccessRights::unspecified();
      rights->merge(entry.rights());
    } catch (const osdep::NotResolvedException&) {
      if (strict) throw;
    }
  }
  return rights;
}

BestMatch MatchAddress(const HostEntries& entries, uint32_t address) {
  const vel::WideString dotted(platform::FormatAddress(address));
  BestMatch best;
  for (const HostEntry& entry : entries) {
    const vel::WideView host = entry.host();
    if (!IsAddressPattern(host)) {
      if (entry.host() == dotted) best.addExact(entry);
    } else if (dotted.view().starts_with(host.substr(0, host.size() - 1))) {
      best.addPattern(entry);
    }
  }
  return best;
}

BestMatch MatchName(const HostEntries& entries, uint32_t address) {
  const vel::WideString name(osdep::GetRemoteHostName(address, true));
  BestMatch best;
  for (const HostEntry& entry : entries) {
    if (!IsDomainPattern(entry.host())) {
      if (entry.host() == name) best.addExact(entry);
    } else if (name.view().ends_with(entry.host().view().substr(1))) {
      best.addPattern(entry);
    }
  }
  return best;
}

bool HasNames(const HostEntries& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const HostEntry& entry) {
    return !IsAddressPattern(entry.host()) && !IsIPAddress(entry.host());
  });
}

AccessRights PrincipalRights(const vel::Vector<ACE>& aces, const IAccessToken& token) {
  if (aces.empty()) return AccessRights::allGranted();
  const vel::Vector<vel::Guid>& groups = token.getGroups();
  AccessRights rights = AccessRights::unspecified();
  bool userMatched = false;
  for (const ACE& ace : aces) {
    const vel::Guid& principal = ace.principalGuid();
    const bool inStore = ace.storeGuid() == token.getStoreGuid();
    const bool isUser = inStore && principal == token.getUserGuid();
    const bool isEveryone = principal == kEveryoneGuid;
    const bool isGroup = isEveryone || (inStore && std::find(groups.begin(), groups.end(),
                                                             principal) != groups.end());
    if (isUser && !isEveryone && !userMatched) {
      rights = ace.rights();
      userMatched = true;
    } else if (userMatched ? isUser : isGroup) {
      rights.merge(ace.rights());
    }
  }
  return rights;
}

}  // namespace

AccessRights ACL::hostRights(uint32_t address) const {
  BestMatch byAddress;
  try {
    if (auto rights = MatchResolved(hostEntries_, address, strictHostResolution_)) return *rights;
    byAddress = MatchAddress(hostEntries_, address);
    if (!byAddress.isSpecific() && HasNames(hostEntries_)) {
      const BestMatch byName = MatchName(hostEntries_, address);
      if (byName.isSpecific()) return byName.rights();
    }
  } catch (const osdep::NotResolvedException&) {
    if (strictHostResolution_) return AccessRights::allDenied();
  }
  return byAddress.rights();
}

AccessRights ACL::tokenRights(const IAccessToken& token) const {
  if (token.isExpired()) return AccessRights::allDenied();
  AccessRights ofHost = hostRights(token.getHostAddress());
  ofHost.fillUnspecified(false);
  AccessRights rights = PrincipalRights(aces_, token);
  rights.fillUnspecified(false);
  rights.merge(ofHost);
  return rights;
}

AccessRights ACL::nobodyRights() const { return tokenRights(AccessToken(kNobodyGuid, {}, 0)); }

}  // namespace kq::security
