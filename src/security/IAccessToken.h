#pragma once

#include <cstdint>

#include "kq/vel/AbsTime.h"
#include "kq/vel/Guid.h"
#include "kq/vel/RefCounted.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"

namespace kq::security {

// Who is asking, from which host, and until when that holds. Threads may share a token as long as
// none of them deserialises into it.
class IAccessToken : public vel::RefCountedInterface<IAccessToken> {
 public:
  virtual const vel::Guid& getUserGuid() const = 0;
  virtual const vel::WideString& getUserName() const = 0;
  // The user store that knows the user and the groups.
  virtual const vel::Guid& getStoreGuid() const = 0;
  virtual const vel::Vector<vel::Guid>& getGroups() const = 0;
  virtual bool isNobody() const = 0;
  // IPv4, in network byte order.
  virtual uint32_t getHostAddress() const = 0;
  // The caller owns the copy's one reference.
  virtual IAccessToken* clone() const = 0;
  // The maximum time means never.
  virtual vel::AbsTime getExpiry() const = 0;
  virtual bool isExpired() const = 0;

  virtual uint32_t serializedSize() const = 0;
  virtual void serialize(uint8_t*& cursor, const uint8_t* end) const = 0;
  virtual void deserialize(const uint8_t*& cursor, const uint8_t* end) = 0;

 protected:
  ~IAccessToken() = default;
};

// Tokens are equal when their users are.
inline bool operator==(const IAccessToken& a, const IAccessToken& b) {
  return a.getUserGuid() == b.getUserGuid();
}

}  // namespace kq::security
