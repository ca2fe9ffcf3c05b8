#pragma once

#include <compare>
#include <cstdint>

#include "kq/vel/StringBase.h"
#include "security/AccessRights.h"

namespace kq::security {

// The entry of an access-control list that gives rights to a host, named in one of the ways of
// HostPatterns.h.
class HostEntry {
 public:
  HostEntry() = default;
  HostEntry(vel::WideView host, const AccessRights& rights) : host_(host), rights_(rights) {}
  HostEntry(const uint8_t*& cursor, const uint8_t* end) { deserialize(cursor, end); }
  HostEntry(const HostEntry&) = default;
  HostEntry& operator=(const HostEntry&) = default;
  virtual ~HostEntry() = default;

  const vel::WideString& host() const { return host_; }
  const AccessRights& rights() const { return rights_; }
  void setRights(const AccessRights& rights) { rights_ = rights; }
  void swap(HostEntry& other) noexcept;

  // By host, ignoring case, then rights.
  std::weak_ordering operator<=>(const HostEntry&) const = default;

  // A record (see Record.h) of host and rights.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  vel::WideString host_;
  AccessRights rights_ = AccessRights::unspecified();
};

}  // namespace kq::security
