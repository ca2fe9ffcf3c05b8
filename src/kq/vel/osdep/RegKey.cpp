#include "kq/vel/osdep/RegKey.h"

#include <cstring>
#include <string>

#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/OSVersion.h"
#include "kq/vel/osdep/SharedLibrary.h"
#include "platform/Errors.h"

namespace kq::vel::osdep {
namespace {

using platform::KeyHandle;

constexpr const char16_t* kDefaultPrefix = u"Software\\Orvanta\\";

constexpr ThrowSite kConnectFailed{"RegKey", 130};
constexpr ThrowSite kOpenFailed{"RegKey", 159};
constexpr ThrowSite kOpenBelowFailed{"RegKey", 212};
constexpr ThrowSite kSetStringFailed{"RegKey", 369};
constexpr ThrowSite kSetDwordFailed{"RegKey", 384};
constexpr ThrowSite kSetBinaryFailed{"RegKey", 399};
constexpr ThrowSite kTypeQueryFailed{"RegKey", 410};
constexpr ThrowSite kUnknownType{"RegKey", 421};
constexpr ThrowSite kDeleteValueFailed{"RegKey", 432};
constexpr ThrowSite kDeleteSubKeyFailed{"RegKey", 442};

struct ReadSites {
  ThrowSite queryFailed;
  ThrowSite readFailed;
  ThrowSite wrongType;
};
constexpr ReadSites kStringSites{{"RegKey", 284}, {"RegKey", 291}, {"RegKey", 298}};
constexpr ReadSites kDwordSites{{"RegKey", 311}, {"RegKey", 318}, {"RegKey", 323}};
constexpr ReadSites kBinarySites{{"RegKey", 336}, {"RegKey", 343}, {"RegKey", 353}};

struct Enumeration {
  decltype(&platform::CountSubKeys) count;
  ThrowSite countFailed;
  decltype(&platform::SubKeyName) name;
  ThrowSite nameFailed;
};
constexpr Enumeration kSubKeys{
    platform::CountSubKeys, {"RegKey", 459}, platform::SubKeyName, {"RegKey", 476}};
constexpr Enumeration kValues{
    platform::CountValues, {"RegKey", 502}, platform::ValueName, {"RegKey", 519}};

void Check(uint32_t error, ThrowSite site) {
  if (error != platform::kErrorSuccess) throw WithLocation(WinError(error), site);
}

KeyHandle RootHandle(uint32_t root) {
  switch (root) {
    case RegKey::CurrentUser:
      return platform::RootKey(platform::RegistryRoot::CurrentUser);
    case RegKey::LocalMachine:
    case RegKey::LocalMachine32:
      return platform::RootKey(platform::RegistryRoot::LocalMachine);
    case RegKey::ClassesRoot:
      return platform::RootKey(platform::RegistryRoot::Classes);
    case RegKey::Users:
      return platform::RootKey(platform::RegistryRoot::Users);
    default:
      return nullptr;
  }
}

KeyHandle Open(KeyHandle parent, const WideString& path, uint32_t view, bool readOnly, bool create,
               ThrowSite site) {
  uint32_t access =
      platform::kKeyReadControl | platform::kKeyEnumerateSubKeys | platform::kKeyQueryValue | view;
  if (create || !readOnly) access |= platform::kKeySetValue | platform::kKeyCreateSubKey;

  const AnsiString narrowPath(path);
  KeyHandle key = nullptr;
  Check(create ? platform::CreateKey(parent, narrowPath.c_str(), access, key)
               : platform::OpenKey(parent, narrowPath.c_str(), access, key),
        site);
  return key;
}

struct StoredValue {
  uint32_t type = 0;
  std::string bytes;
};

StoredValue Read(KeyHandle key, const WideString& name, const ReadSites& sites) {
  const AnsiString narrowName(name);
  StoredValue value;
  uint32_t size = 0;
  Check(platform::QueryValue(key, narrowName.c_str(), value.type, nullptr, size),
        sites.queryFailed);

  // Another process may make the value longer between two queries.
  uint32_t error = platform::kErrorMoreData;
  while (error == platform::kErrorMoreData) {
    value.bytes.resize(size);
    error = platform::QueryValue(key, narrowName.c_str(), value.type, value.bytes.data(), size);
  }
  Check(error, sites.readFailed);
  value.bytes.resize(size);
  return value;
}

Vector<WideString> Enumerate(KeyHandle key, const Enumeration& enumeration) {
  platform::NameCount extent;
  Check(enumeration.count(key, extent), enumeration.countFailed);

  Vector<WideString> names;
  std::string name(extent.longest + 1, '\0');
  for (uint32_t index = 0; index < extent.count; ++index) {
    Check(enumeration.name(key, index, name.data(), extent.longest + 1), enumeration.nameFailed);
    names.push_back(WideString(name.c_str()));
  }
  return names;
}

template <class Char>
void CancelConnection(const char* functionName, const Char* share) {
  using Cancel = uint32_t(const Char* name, uint32_t flags, int32_t force);
  const SharedLibrary network(WideString(u"mpr.dll"), true, false);
  if (void* function = network.getSymbol(AnsiString(functionName), true))
    reinterpret_cast<Cancel*>(function)(share, 0, false);
}

}  // namespace

// A root of another machine's registry, and the network connection that reaching it has made.
class RegKey::RemoteRoot : Noncopyable {
 public:
  RemoteRoot(const char16_t* machine, KeyHandle root) : share_(WideString(machine) + u"\\ipc$") {
    Check(GetPlatform() == kPlatformNT
              ? platform::ConnectRegistry(machine, root, handle_)
              : platform::ConnectRegistry(AnsiString(machine).c_str(), root, handle_),
          kConnectFailed);
  }

  ~RemoteRoot() {
    platform::CloseKey(handle_);
    try {
      if (GetPlatform() == kPlatformNT)
        CancelConnection("WNetCancelConnection2W", share_.c_str());
      else
        CancelConnection("WNetCancelConnection2A", AnsiString(share_).c_str());
    } catch (const std::exception&) {
      // The system drops an idle connection by itself.
    }
  }

  KeyHandle handle() const { return handle_; }

 private:
  const WideString share_;
  KeyHandle handle_ = nullptr;
};

RegKey::RegKey(uint32_t root, const WideString& subKey, bool readOnly, bool create,
               const char16_t* prefix, const char16_t* machine)
    : view_(root == LocalMachine32 ? platform::kKeyView32 : 0) {
  if (machine && *machine) remote_ = std::make_unique<RemoteRoot>(machine, RootHandle(root));
  key_ = Open(remote_ ? remote_->handle() : RootHandle(root),
              (prefix ? prefix : kDefaultPrefix) + subKey, view_, readOnly, create, kOpenFailed);
}

RegKey::RegKey(const RegKey& parent, const WideString& subKey, bool readOnly, bool create)
    : key_(Open(parent.key_, subKey, parent.view_, readOnly, create, kOpenBelowFailed)),
      view_(parent.view_) {}

RegKey::~RegKey() { platform::CloseKey(key_); }

WideString RegKey::getString(const WideString& name) const {
  const StoredValue value = Read(key_, name, kStringSites);
  if (value.type != platform::kRegString && value.type != platform::kRegExpandString)
    throw WithLocation(InvalidOperation(), kStringSites.wrongType);
  return WideString(value.bytes.c_str());
}

uint32_t RegKey::getDWORD(const WideString& name) const {
  const StoredValue value = Read(key_, name, kDwordSites);
  uint32_t number = 0;
  if (value.type != platform::kRegDword || value.bytes.size() != sizeof number)
    throw WithLocation(InvalidOperation(), kDwordSites.wrongType);
  std::memcpy(&number, value.bytes.data(), sizeof number);
  return number;
}

void RegKey::getBinary(const WideString& name, AutoBuffer& result) const {
  const StoredValue value = Read(key_, name, kBinarySites);
  if (value.type != platform::kRegBinary)
    throw WithLocation(InvalidOperation(), kBinarySites.wrongType);
  result.clear();
  result.append(value.bytes.data(), NumericCast<uint32_t>(value.bytes.size()));
}

RegKey::ValueType RegKey::getValueType(const WideString& name) const {
  uint32_t type = 0;
  uint32_t size = 0;
  Check(platform::QueryValue(key_, AnsiString(name).c_str(), type, nullptr, size),
        kTypeQueryFailed);
  switch (type) {
    case platform::kRegString:
      return String;
    case platform::kRegDword:
      return Dword;
    case platform::kRegBinary:
      return Binary;
    default:
      throw WithLocation(InvalidOperation(), kUnknownType);
  }
}

WideString RegKey::getString(const WideString& name, const WideString& fallback) const {
  try {
    return getString(name);
  } catch (const Exception&) {
    return fallback;
  }
}

uint32_t RegKey::getDWORD(const WideString& name, uint32_t fallback) const {
  try {
    return getDWORD(name);
  } catch (const Exception&) {
    return fallback;
  }
}

void RegKey::setString(const WideString& name, const WideString& value) {
  const AnsiString text(value);
  Check(platform::SetValue(key_, AnsiString(name).c_str(), platform::kRegString, text.c_str(),
                           text.length() + 1),
        kSetStringFailed);
}

void RegKey::setDWORD(const WideString& name, uint32_t value) {
  Check(
      platform::SetValue(key_, AnsiString(name).c_str(), platform::kRegDword, &value, sizeof value),
      kSetDwordFailed);
}

void RegKey::setBinary(const WideString& name, const void* bytes, uint32_t count) {
  Check(platform::SetValue(key_, AnsiString(name).c_str(), platform::kRegBinary, bytes, count),
        kSetBinaryFailed);
}

void RegKey::deleteValue(const WideString& name) {
  Check(platform::DeleteValue(key_, AnsiString(name).c_str()), kDeleteValueFailed);
}

void RegKey::deleteSubKey(const WideString& name) {
  Check(platform::DeleteKey(key_, AnsiString(name).c_str()), kDeleteSubKeyFailed);
}

Vector<WideString> RegKey::subKeyNames() const { return Enumerate(key_, kSubKeys); }

Vector<WideString> RegKey::valueNames() const { return Enumerate(key_, kValues); }

}  // namespace kq::vel::osdep
