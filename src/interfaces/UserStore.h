#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "interfaces/Export.h"
#include "interfaces/Unknown.h"

// zezez, the store of a machine's users and groups.
namespace kq {

inline constexpr char16_t kUserStoreFile[] = u"hexmoor.sec";
inline constexpr char16_t kLocalUserStore[] = u"Local";

template <size_t kNameRoom>
struct PrincipalRecord {
  std::array<char16_t, kNameRoom> name{};         // Ends with a NUL, and is cut to fit.
  std::array<uint8_t, sizeof(vel::Guid)> guid{};  // As bytes, because it isn't aligned.
};

using UserRecord = PrincipalRecord<129>;
using GroupRecord = PrincipalRecord<87>;

static_assert(offsetof(UserRecord, guid) == 258 && offsetof(GroupRecord, guid) == 174);

// The reserved operations keep the others in their places.
class ISecureUser : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x6C1F3A52, 0x0D84, 0x4B19, {0x9E, 0x27, 0x51, 0xA8, 0x3C, 0xF0, 0x76, 0xD1}};

  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual void Reserved6() {}
  virtual void Reserved7() {}
  virtual void Reserved8() {}
  virtual HResult GetRecord(UserRecord* record) = 0;
};

class ISecureGroup : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xB27E90C4, 0x63F5, 0x4A0E, {0x81, 0xDB, 0x2F, 0x47, 0x95, 0x0A, 0xEC, 0x38}};

  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual HResult GetRecord(GroupRecord* record) = 0;
};

// The lookups ignore case. They give kOk, or a failure and null.
class ISecureSession : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x49D8051B, 0xE7A2, 0x47C6, {0xA3, 0x60, 0x8B, 0x1E, 0xD4, 0x72, 0x5F, 0x09}};

  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual void Reserved6() {}
  virtual void Reserved7() {}
  virtual void Reserved8() {}
  virtual void Reserved9() {}
  virtual void Reserved10() {}
  virtual void Reserved11() {}
  virtual void Reserved12() {}
  virtual void Reserved13() {}
  virtual HResult FindUser(const char16_t* name, ISecureUser** user) = 0;
  virtual void Reserved15() {}
  virtual HResult FindGroup(const char16_t* name, ISecureGroup** group) = 0;
};

namespace hresult {
constexpr HResult kNoSuchUser = MakeHResult(0x80070525);
constexpr HResult kNoSuchGroup = MakeHResult(0x80070527);
}  // namespace hresult

// Opens the store kLocalUserStore: the built-in principals, and those that the file lists if it
// exists. The session is null after a failure.
HOSKEL_EXPORT HResult NewSecureSession(const char16_t* folder, const char16_t* file,
                                       const char16_t* store, ISecureSession** session);

}  // namespace kq
