#include <bit>
#include <new>
#include <utility>
#include <vector>

#include "interfaces/UserStore.h"
#include "kq/vel/osdep/Path.h"
#include "users/PrincipalList.h"

namespace kq::users {
namespace {

using security::PrincipalKind;

template <class Interface, class Record>
class PrincipalObject final : public ComObject<Interface> {
 public:
  explicit PrincipalObject(const Principal& principal) noexcept {
    principal.name.view().copy(record_.name.data(), record_.name.size() - 1);
    record_.guid = std::bit_cast<decltype(record_.guid)>(principal.guid);
  }

  HResult GetRecord(Record* record) override {
    if (!record) return hresult::kInvalidPointer;
    *record = record_;
    return hresult::kOk;
  }

 private:
  Record record_;
};

// Clears `*result`, and keeps exceptions inside this library.
template <class Interface, class Action>
HResult Produce(Interface** result, Action action) noexcept {
  if (!result) return hresult::kInvalidPointer;
  *result = nullptr;
  try {
    return action();
  } catch (const std::bad_alloc&) {
    return hresult::kOutOfMemory;
  } catch (const std::exception&) {
    return hresult::kFail;
  }
}

class SecureSession final : public ComObject<ISecureSession> {
 public:
  explicit SecureSession(std::vector<Principal> principals) : principals_(std::move(principals)) {}

  HResult FindUser(const char16_t* name, ISecureUser** user) override {
    return find<UserRecord>(PrincipalKind::User, name, user, hresult::kNoSuchUser);
  }

  HResult FindGroup(const char16_t* name, ISecureGroup** group) override {
    return find<GroupRecord>(PrincipalKind::Group, name, group, hresult::kNoSuchGroup);
  }

 private:
  // The first of a name counts, so the file can't redefine a built-in principal.
  template <class Record, class Interface>
  HResult find(PrincipalKind kind, const char16_t* name, Interface** result, HResult absent) const {
    return Produce(result, [&] {
      for (const Principal& principal : principals_) {
        if (principal.kind != kind || principal.name != name) continue;
        *result = MakeComObject<PrincipalObject<Interface, Record>>(principal).detach();
        return hresult::kOk;
      }
      return absent;
    });
  }

  const std::vector<Principal> principals_;
};

}  // namespace
}  // namespace kq::users

kq::HResult kq::NewSecureSession(const char16_t* folder, const char16_t* file,
                                 const char16_t* store, ISecureSession** session) {
  return users::Produce(session, [&] {
    if (!folder || !file || vel::WideString(store) != kLocalUserStore)
      return hresult::kInvalidArgument;
    const vel::WideString path = vel::osdep::JoinPath(vel::WideString(folder), file);
    *session = MakeComObject<users::SecureSession>(users::ReadPrincipals(path)).detach();
    return hresult::kOk;
  });
}
