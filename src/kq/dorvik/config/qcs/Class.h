#pragma once

#include "kq/dorvik/config/qcs/Properties.h"

namespace kq::dorvik::config::qcs {

// A class of monads, and the plug-in that knows its attributes.
class Class : public TypedObject<Class, schema::Class> {
 public:
  using TypedObject::TypedObject;

  vel::WideString getName() const { return GetString(*this, Id::kName); }
  void setName(const vel::WideString& text) { SetString(*this, Id::kName, text); }

  vel::WideString getText08() const { return GetString(*this, Id::kText08); }
  void setText08(const vel::WideString& text) { SetString(*this, Id::kText08, text); }

  uint32_t getValue09() const { return GetU32(*this, Id::kValue09); }
  void setValue09(uint32_t value) { SetU32(*this, Id::kValue09, value); }

  vel::Vector<vel::WideString> getFlags() const;
  void setFlags(const vel::Vector<vel::WideString>& flags) {
    SetStringArray(*this, Id::kFlags, flags);
  }
  bool is64Bit() const;

  // Only a 64-bit class has its library where the stored path says. That of any other is taken
  // from the engine's data folder.
  vel::WideString getLibraryPath() const;
  void setLibraryPath(const vel::WideString& path) { SetString(*this, Id::kLibraryPath, path); }

  static void copyFrom(const Class& source, Configuration& destination, Class& target);
};

}  // namespace kq::dorvik::config::qcs
