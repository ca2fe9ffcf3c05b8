#pragma once

#include <cstdint>

#include "kq/vel/AbsTime.h"
#include "kq/vel/Guid.h"
#include "kq/vel/RefCounted.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "security/IAccessToken.h"

namespace kq::security {

// However a token is made, its groups include Everyone.
class AccessToken final
    : public vel::RefCountedImplementation<IAccessToken, vel::RefCountedThreadSafePolicy> {
 public:
  AccessToken(const vel::Guid& store, const vel::Guid& user, const vel::WideString& userName,
              const vel::Vector<vel::Guid>& groups, uint32_t hostAddress,
              const vel::AbsTime& expiry);
  // A nameless user of the default store, who never expires.
  AccessToken(const vel::Guid& user, const vel::Vector<vel::Guid>& groups, uint32_t hostAddress);
  AccessToken(const uint8_t*& cursor, const uint8_t* end);

  const vel::Guid& getUserGuid() const override { return fields_.userGuid; }
  const vel::WideString& getUserName() const override { return fields_.userName; }
  const vel::Guid& getStoreGuid() const override { return fields_.storeGuid; }
  const vel::Vector<vel::Guid>& getGroups() const override { return fields_.groups; }
  bool isNobody() const override;
  uint32_t getHostAddress() const override { return fields_.hostAddress; }
  IAccessToken* clone() const override;
  vel::AbsTime getExpiry() const override { return fields_.expiry; }
  bool isExpired() const override;

  // A record (see Record.h) of user, name, groups, host address, store and expiry. An empty name
  // and an expiry of never are left out.
  uint32_t serializedSize() const override;
  void serialize(uint8_t*& cursor, const uint8_t* end) const override;
  void deserialize(const uint8_t*& cursor, const uint8_t* end) override;

 private:
  struct Fields {
    vel::Guid storeGuid;
    vel::Guid userGuid;
    vel::WideString userName;
    vel::Vector<vel::Guid> groups;
    uint32_t hostAddress;
    vel::AbsTime expiry;
  };

  Fields fields_;
};

}  // namespace kq::security
