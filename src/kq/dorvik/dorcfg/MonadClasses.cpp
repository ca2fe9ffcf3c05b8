#include "kq/dorvik/dorcfg/MonadClasses.h"

#include "interfaces/TagAttributes.h"

namespace kq::dorvik::dorcfg {

config::qcs::Class FindClassByName(const config::qcs::Dorvik& root, const vel::WideString& name) {
  if (const auto found = root.tryFindClass(name)) return *found;
  throw WithLocation(vel::ClassNotFound2("This monad class was not found in the database."));
}

void ThrowIfAttributesInvalid(IMonadClass& monadClass, const VarData& attributes) {
  AttributeError error;
  if (!monadClass.validateAttributes(attributes, error))
    throw WithLocation(BadAttribute(error.path, error.message));
}

MonadClassPtr MonadClassCache::getClass(const vel::WideString& className,
                                        const config::qcs::Dorvik& classRoot) {
  auto library = libraries_.find(className);
  if (library == libraries_.end()) {
    if (!classNames_.contains(className)) {
      if (className != tag::kClassName)
        throw WithLocation(config::qcs::QCSMonadClassNotFound(className));
      throw WithLocation(vel::ClassNotFound2("The tag monad class was not found in the database."));
    }
    const vel::WideString path = FindClassByName(classRoot, className).getLibraryPath();
    library = libraries_.try_emplace(className, path).first;
  }
  return library->second.getClass(className);
}

}  // namespace kq::dorvik::dorcfg
