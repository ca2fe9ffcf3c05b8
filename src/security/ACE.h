#pragma once

#include <compare>
#include <cstdint>

#include "kq/vel/Guid.h"
#include "security/AccessRights.h"

namespace kq::security {

// The entry of an access-control list that gives rights to a user or group of a user store.
class ACE {
 public:
  ACE() = default;
  ACE(const vel::Guid& store, const vel::Guid& principal, const AccessRights& rights)
      : storeGuid_(store), principalGuid_(principal), rights_(rights) {}
  ACE(const uint8_t*& cursor, const uint8_t* end) { deserialize(cursor, end); }
  ACE(const ACE&) = default;
  ACE& operator=(const ACE&) = default;
  virtual ~ACE() = default;

  const vel::Guid& storeGuid() const { return storeGuid_; }
  const vel::Guid& principalGuid() const { return principalGuid_; }
  const AccessRights& rights() const { return rights_; }
  void setRights(const AccessRights& rights) { rights_ = rights; }
  void swap(ACE& other) noexcept;

  // By store, then principal, then rights.
  std::strong_ordering operator<=>(const ACE&) const = default;

  // A record (see Record.h) of principal, rights and store.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  vel::Guid storeGuid_;
  vel::Guid principalGuid_;
  AccessRights rights_ = AccessRights::unspecified();
};

}  // namespace kq::security
