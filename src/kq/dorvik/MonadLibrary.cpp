#include "kq/dorvik/MonadLibrary.h"

#include <locale>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/Path.h"

namespace kq::dorvik {

vel::WideString MonadEntryPointName(const vel::WideString& path) {
  constexpr uint32_t kExtensionLength = 4;  // With its full stop.
  if (path.size() <= kExtensionLength || path[path.size() - kExtensionLength] != u'.')
    throw WithLocation(vel::InvalidArgument2("Monad DLL path"));

  const vel::WideString file = vel::osdep::GetFileName(path);
  vel::AnsiString base(file.substr(0, file.size() - kExtensionLength));
  std::use_facet<std::ctype<char>>(std::locale()).tolower(base.begin(), base.end());
  return u"kq_monads_" + vel::WideString(base) + u"_NewMonadLibrary";
}

MonadLibrary::MonadLibrary(const vel::WideString& path)
    : SharedLibrary(path, /*unloadOnDestroy=*/true, /*loadWide=*/false) {
  setPlugin(reinterpret_cast<NewMonadLibraryFunction>(getSymbol(MonadEntryPointName(path)))());
}

void MonadLibrary::setPlugin(IMonadLibrary* plugin) {
  if (plugin != plugin_.get()) plugin_.reset(plugin);
}

MonadClassPtr MonadLibrary::getClass(const vel::WideString& className) const {
  MonadClassPtr monadClass(plugin().getClass(className));
  if (!monadClass) throw WithLocation(vel::ClassNotFound2(vel::AnsiString(className)));
  return monadClass;
}

vel::Vector<vel::WideString>& MonadLibrary::getClassNames(
    vel::Vector<vel::WideString>& names) const {
  return plugin().getClassNames(names);
}

IMonadLibrary& MonadLibrary::plugin() const {
  if (!plugin_) throw WithLocation(vel::InitializationFailure());
  return *plugin_;
}

}  // namespace kq::dorvik
