#pragma once

#include <map>
#include <new>
#include <set>

#include "kq/dorvik/Exceptions.h"
#include "kq/dorvik/MonadLibrary.h"
#include "kq/dorvik/config/qcs/Dorvik.h"

// Finding a monad class, and dealing with its plug-in.
namespace kq::dorvik::dorcfg {

// Throws ClassNotFound2.
config::qcs::Class FindClassByName(const config::qcs::Dorvik& root, const vel::WideString& name);

// Throws BadAttribute.
void ThrowIfAttributesInvalid(IMonadClass& monadClass, const VarData& attributes);

// Runs steps that call a plug-in, which must stay loaded meanwhile. What they throw is replaced by
// an exception that doesn't depend on the plug-in's code, and so can outlive it.
template <class Steps>
void GuardPlugIn(Steps steps, vel::ThrowSite site = vel::ThrowSite::here()) {
  try {
    steps();
  } catch (const BadAttribute&) {
    throw;
  } catch (const vel::Exception& error) {
    throw WithLocation(VELExceptionCopy(error), site);
  } catch (const std::bad_alloc&) {
    throw std::bad_alloc();
  } catch (const std::exception& error) {
    throw WithLocation(vel::UnexpectedError(error.what()), site);
  }
}

// Loads the plug-in of each class once, and keeps it while it lives.
class MonadClassCache {
 public:
  explicit MonadClassCache(const vel::Vector<vel::WideString>& classNames)
      : classNames_(classNames.begin(), classNames.end()) {}

  // For a name that it wasn't given: ClassNotFound2 if that is "Tag", else QCSMonadClassNotFound.
  MonadClassPtr getClass(const vel::WideString& className, const config::qcs::Dorvik& classRoot);

 private:
  std::set<vel::WideString> classNames_;
  std::map<vel::WideString, MonadLibrary> libraries_;
};

}  // namespace kq::dorvik::dorcfg
