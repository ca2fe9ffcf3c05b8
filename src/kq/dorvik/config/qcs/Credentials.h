#pragma once

#include <cstdint>

#include "kq/vel/RefCounted.h"
#include "kq/vel/RefPtr.h"

// Credentials are the caller's own objects: the configuration only stores their binary form.
namespace kq::dorvik::config::qcs {

class ICredentials : public vel::RefCountedInterface<ICredentials> {
 public:
  virtual uint32_t serializedSize() const = 0;
  virtual void serialize(uint8_t*& cursor, const uint8_t* end) const = 0;
  virtual void deserialize(const uint8_t*& cursor, const uint8_t* end) = 0;
};

class ICredentialsCreator : public vel::RefCountedInterface<ICredentialsCreator> {
 public:
  virtual void createCredentials(vel::RefPtr<ICredentials>& credentials) = 0;

  // The creator of the credentials that stand in where none are stored.
  virtual void defaultCreator(vel::RefPtr<ICredentialsCreator>& creator, uint32_t reserved) = 0;
};

struct CredentialsFactory {
  vel::RefPtr<ICredentialsCreator> creator;
};

}  // namespace kq::dorvik::config::qcs
