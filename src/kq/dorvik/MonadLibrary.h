#pragma once

#include <memory>

#include "interfaces/MonadPlugIn.h"
#include "kq/vel/osdep/SharedLibrary.h"

namespace kq::dorvik {

struct ReleasePlugInObject {
  void operator()(auto* object) const { object->release(); }
};

// It must not outlive its MonadLibrary.
using MonadClassPtr = std::unique_ptr<IMonadClass, ReleasePlugInObject>;

// The name of the function that the plug-in at this path exports. Throws InvalidArgument2 unless
// the path has an extension of three characters.
vel::WideString MonadEntryPointName(const vel::WideString& path);

// The plug-in of a monad class, loaded while this lives. name() is its path.
class MonadLibrary : public vel::osdep::SharedLibrary {
 public:
  // Throws as MonadEntryPointName does, or WinError when the library or its entry point is missing.
  explicit MonadLibrary(const vel::WideString& path);
  // Takes over the object, and loads nothing.
  explicit MonadLibrary(IMonadLibrary* plugin) : plugin_(plugin) {}

  // Takes over the object, and releases the previous one if that is another.
  void setPlugin(IMonadLibrary* plugin);

  // Both throw InitializationFailure when there is no plug-in object. getClass throws
  // ClassNotFound2 when the plug-in doesn't have the class.
  MonadClassPtr getClass(const vel::WideString& className) const;
  vel::Vector<vel::WideString>& getClassNames(vel::Vector<vel::WideString>& names) const;

 private:
  IMonadLibrary& plugin() const;

  std::unique_ptr<IMonadLibrary, ReleasePlugInObject> plugin_;
};

}  // namespace kq::dorvik
