#include "kq/dorvik/config/qcs/Class.h"

#include <algorithm>

#include "kq/vel/osdep/Folders.h"
#include "kq/vel/osdep/Path.h"

namespace kq::dorvik::config::qcs {

vel::Vector<vel::WideString> Class::getFlags() const {
  vel::Vector<vel::WideString> flags;
  GetStringArray(*this, Id::kFlags, flags);
  return flags;
}

bool Class::is64Bit() const {
  return std::ranges::any_of(getFlags(),
                             [](const vel::WideString& flag) { return flag == u"64BIT"; });
}

vel::WideString Class::getLibraryPath() const {
  vel::WideString stored = GetString(*this, Id::kLibraryPath);
  if (is64Bit()) return stored;
  return vel::osdep::JoinPath(vel::osdep::GetDorvikDataDir(), vel::osdep::GetFileName(stored));
}

void Class::copyFrom(const Class& source, Configuration& /*destination*/, Class& target) {
  target.refreshID();
  target.setName(source.getName());
  target.setFlags(source.getFlags());
  target.setText08(source.getText08());
  target.setValue09(source.getValue09());
  target.setLibraryPath(source.getLibraryPath());
}

}  // namespace kq::dorvik::config::qcs
