#include "kq/dorvik/dorcfg/SecurityLookup.h"

#include <bit>

#include "interfaces/UserStore.h"
#include "kq/vel/exception/Exceptions.h"
#include "platform/Files.h"

namespace kq::dorvik::dorcfg {
namespace {

// Null when the store can't be opened.
ComPtr<ISecureSession> OpenUserStore() {
  ComPtr<ISecureSession> session;
  if (const auto folder = platform::KnownFolderPath(platform::KnownFolder::System))
    NewSecureSession(folder->c_str(), kUserStoreFile, kLocalUserStore, session.put());
  return session;
}

template <class Record, class Principal>
vel::Guid Lookup(HResult (ISecureSession::*find)(const char16_t*, Principal**),
                 const vel::WideString& name, const char* what) {
  const ComPtr<ISecureSession> session = OpenUserStore();
  ComPtr<Principal> principal;
  Record record;
  if (!session || (*session.*find)(name.c_str(), principal.put()) != hresult::kOk ||
      Failed(principal->GetRecord(&record)))
    throw WithLocation(vel::NonexistentException2(what));
  return std::bit_cast<vel::Guid>(record.guid);
}

}  // namespace

security::AccessRights RightsFromFlags(bool right1, bool right2, bool right8) {
  return {(right1 ? 0x1U : 0) | (right2 ? 0x2U : 0) | (right8 ? 0x8U : 0), 0};
}

vel::Guid LookupSecurityUser(const vel::WideString& name) {
  return Lookup<UserRecord>(&ISecureSession::FindUser, name, "User");
}

vel::Guid LookupSecurityGroup(const vel::WideString& name) {
  return Lookup<GroupRecord>(&ISecureSession::FindGroup, name, "Group");
}

}  // namespace kq::dorvik::dorcfg
