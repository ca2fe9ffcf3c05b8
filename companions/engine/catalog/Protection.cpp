#include "engine/catalog/Protection.h"

#include <algorithm>

#include "security/AccessToken.h"
#include "security/HostPatterns.h"
#include "security/Principals.h"

namespace kq::engine {
namespace {

constexpr uint32_t kReadRight = 0x1;
constexpr uint32_t kWriteRight = 0x2;

}  // namespace

Protection::Protection(const Pointer& above, const security::ACL& acl) {
  if (above) acls_ = above->acls_;
  acls_.push_back(acl);
}

Rights Protection::rightsOf(uint32_t address) const {
  const security::AccessToken nobody(security::kNobodyGuid, {}, address);
  uint32_t granted = security::AccessRights::kAllRights;
  for (const security::ACL& acl : acls_) {
    const security::AccessRights rights = acl.tokenRights(nobody);
    granted &= rights.granted() & ~rights.denied();
  }
  return {(granted & kReadRight) != 0, (granted & kWriteRight) != 0};
}

bool Protection::needsNameServer() const {
  return std::ranges::any_of(acls_, [](const security::ACL& acl) {
    return !std::ranges::all_of(acl.hostEntries(), [](const security::HostEntry& entry) {
      return security::IsAddressPattern(entry.host());
    });
  });
}

Protection::Pointer Protections::below(const Protection::Pointer& above, const security::ACL& acl) {
  if (acl == unrestricted_) return above;
  std::vector<uint8_t> record(acl.serializedSize());
  uint8_t* cursor = record.data();
  acl.serialize(cursor, cursor + record.size());

  Protection::Pointer& protection = known_[{above, std::move(record)}];
  if (!protection) protection = std::make_shared<const Protection>(above, acl);
  return protection;
}

void Protections::forgetUnused() {
  std::erase_if(known_, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

}  // namespace kq::engine
