#pragma once

#include <cstdint>
#include <memory>

#include "kq/vel/AutoBuffer.h"
#include "kq/vel/Noncopyable.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "platform/Registry.h"

namespace kq::vel::osdep {

// An open registry key. Names and texts pass through the ANSI code page. A failure of the registry
// is a WinError with its code; a value of the wrong type is InvalidOperation.
class RegKey : Noncopyable {
 public:
  enum Root : uint32_t { CurrentUser, LocalMachine, ClassesRoot, Users, LocalMachine32 };
  enum ValueType : uint32_t { String, Dword, Binary };

  // Opens `prefix` + `subKey` below a Root. A null prefix is "Software\Orvanta\"; a null or empty
  // machine is this one.
  RegKey(uint32_t root, const WideString& subKey, bool readOnly = true, bool create = false,
         const char16_t* prefix = nullptr, const char16_t* machine = nullptr);
  // Opens `subKey` below `parent`, in the same view.
  RegKey(const RegKey& parent, const WideString& subKey, bool readOnly = true, bool create = false);
  ~RegKey();

  // An expandable text is returned as it is stored.
  WideString getString(const WideString& name) const;
  uint32_t getDWORD(const WideString& name) const;
  void getBinary(const WideString& name, AutoBuffer& result) const;
  ValueType getValueType(const WideString& name) const;

  // These give the fallback for a value that is missing, unreadable or of another type.
  WideString getString(const WideString& name, const WideString& fallback) const;
  uint32_t getDWORD(const WideString& name, uint32_t fallback) const;

  void setString(const WideString& name, const WideString& value);
  void setDWORD(const WideString& name, uint32_t value);
  void setBinary(const WideString& name, const void* bytes, uint32_t count);

  void deleteValue(const WideString& name);
  // The sub-key must have none of its own.
  void deleteSubKey(const WideString& name);

  Vector<WideString> subKeyNames() const;
  Vector<WideString> valueNames() const;

 private:
  class RemoteRoot;

  std::unique_ptr<RemoteRoot> remote_;  // Null unless this key made the connection.
  platform::KeyHandle key_ = nullptr;
  uint32_t view_;  // What the view adds to every access.
};

}  // namespace kq::vel::osdep
