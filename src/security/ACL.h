#pragma once

#include <cstdint>

#include "kq/vel/Guid.h"
#include "kq/vel/RefPtr.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "security/ACE.h"
#include "security/AccessRights.h"
#include "security/HostEntry.h"
#include "security/IAccessToken.h"

namespace kq::security {

// The access-control list of a node or project: rights for principals and rights for hosts. Hosts
// are compared without regard to case, and addresses are IPv4 in network byte order.
class ACL {
 public:
  // The list of an object that has none stored: every host has every right.
  ACL() : ACL(false, true) {}
  // With strictHostResolution, a name or address that can't be resolved denies everything; without
  // it, the entries concerned are skipped. The default host is "*", with every right.
  ACL(bool strictHostResolution, bool addDefaultHost);
  ACL(const uint8_t*& cursor, const uint8_t* end) { deserialize(cursor, end); }
  ACL(const ACL&) = default;
  ACL(ACL&&) noexcept = default;
  ACL& operator=(const ACL&) = default;
  ACL& operator=(ACL&&) noexcept = default;
  virtual ~ACL() = default;

  const vel::Vector<ACE>& aces() const { return aces_; }
  const vel::Vector<HostEntry>& hostEntries() const { return hostEntries_; }
  bool strictHostResolution() const { return strictHostResolution_; }

  // These act on the first entry that matches; find gives the list's end when none does.
  const ACE* findACE(const vel::Guid& store, const vel::Guid& principal) const;
  bool getACE(const vel::Guid& store, const vel::Guid& principal, ACE& ace) const;
  void removeACE(const vel::Guid& store, const vel::Guid& principal);
  void setACE(const ACE& ace);

  const HostEntry* findHostEntry(const vel::WideString& host) const;
  bool getHostEntry(const vel::WideString& host, HostEntry& entry) const;
  void removeHostEntry(const vel::WideString& host);
  // True when the entry is new.
  bool setHostEntry(const vel::WideString& host, const AccessRights& rights);

  // Merges the rights of entries that both lists have, and appends the other entries.
  void merge(const ACL& other);

  // The rights of the entries that name the host most closely: those that resolve to its address,
  // else the longest address pattern, else its name or the longest domain pattern, else "*".
  // May wait for name resolution.
  AccessRights hostRights(uint32_t address) const;

  // Grants what both the token's principals and its host are granted, and denies the rest. A user's
  // own entries take the place of those of the groups, and a list without any ACE restricts no
  // principal. An expired token is denied everything.
  AccessRights tokenRights(const IAccessToken& token) const;
  AccessRights tokenRights(const vel::RefPtr<IAccessToken>& token) const {
    return tokenRights(*token);
  }
  // The rights of the user "(Nobody)" at the address 0.
  AccessRights nobodyRights() const;

  // The order of the entries counts for equality, and not for equivalence.
  bool operator==(const ACL&) const = default;
  bool isEquivalent(const ACL& other) const;

  // A record (see Record.h) of the lists that are not empty, with a flag for strictness.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  vel::Vector<ACE> aces_;
  vel::Vector<HostEntry> hostEntries_;
  bool strictHostResolution_ = false;
};

}  // namespace kq::security
