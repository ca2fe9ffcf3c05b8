#include "security/AccessToken.h"

#include <algorithm>
#include <utility>

#include "kq/vel/osdep/TimeConversion.h"
#include "security/Principals.h"
#include "security/Record.h"

namespace kq::security {
namespace {

constexpr uint32_t kHasUser = 1;
constexpr uint32_t kHasUserName = 2;
constexpr uint32_t kHasGroups = 4;
constexpr uint32_t kHasHostAddress = 8;
constexpr uint32_t kHasStore = 16;
constexpr uint32_t kHasExpiry = 32;

constexpr vel::AbsTime kNever = vel::AbsTime::maximum();

auto WithFields(const AccessToken& token, auto visit) {
  return visit(Field{kHasUser, token.getUserGuid()},
               Field{kHasUserName, token.getUserName(), !token.getUserName().empty()},
               Field{kHasGroups, token.getGroups()}, Field{kHasHostAddress, token.getHostAddress()},
               Field{kHasStore, token.getStoreGuid()},
               Field{kHasExpiry, token.getExpiry(), token.getExpiry() != kNever});
}

void IncludeEveryone(vel::Vector<vel::Guid>& groups) {
  if (std::find(groups.begin(), groups.end(), kEveryoneGuid) == groups.end()) {
    groups.push_back(kEveryoneGuid);
  }
}

}  // namespace

AccessToken::AccessToken(const vel::Guid& store, const vel::Guid& user,
                         const vel::WideString& userName, const vel::Vector<vel::Guid>& groups,
                         uint32_t hostAddress, const vel::AbsTime& expiry)
    : fields_{store, user, userName, groups, hostAddress, expiry} {
  IncludeEveryone(fields_.groups);
}

AccessToken::AccessToken(const vel::Guid& user, const vel::Vector<vel::Guid>& groups,
                         uint32_t hostAddress)
    : AccessToken(vel::Guid(), user, {}, groups, hostAddress, kNever) {}

AccessToken::AccessToken(const uint8_t*& cursor, const uint8_t* end)
    : AccessToken(vel::Guid(), {}, 0) {
  deserialize(cursor, end);
}

bool AccessToken::isNobody() const { return fields_.userGuid == kNobodyGuid; }

IAccessToken* AccessToken::clone() const {
  auto* copy = new AccessToken(*this);
  copy->addRef();
  return copy;
}

bool AccessToken::isExpired() const {
  return fields_.expiry != kNever && vel::osdep::GetCurrentAbsTime() >= fields_.expiry;
}

uint32_t AccessToken::serializedSize() const { return WithFields(*this, RecordSizer()); }

void AccessToken::serialize(uint8_t*& cursor, const uint8_t* end) const {
  WithFields(*this, RecordWriter{cursor, end});
}

void AccessToken::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  RecordReader record(cursor, end);
  Fields result = fields_;
  result.expiry = kNever;
  record.read(kHasUser, result.userGuid);
  record.read(kHasUserName, result.userName);
  record.read(kHasGroups, result.groups);
  record.read(kHasHostAddress, result.hostAddress);
  record.read(kHasStore, result.storeGuid);
  record.read(kHasExpiry, result.expiry);
  IncludeEveryone(result.groups);
  fields_ = std::move(result);
  cursor = record.end();
}

}  // namespace kq::security
