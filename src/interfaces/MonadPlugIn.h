#pragma once

#include <cstddef>
#include <cstdint>

#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "quarn/hxstatic/VarData.h"

// What the library of a monad class offers. It is loaded for one operation of the configuration and
// unloaded again, and may throw standard exceptions. The order of the operations is fixed, so there
// are no virtual destructors: release destroys.
namespace kq::dorvik {

struct AttributeError {
  vel::Vector<vel::WideString> path;  // The keys that lead to the value, the outermost first.
  vel::WideString message;
};

// The configuration reads only supportsInstances.
struct MonadClassInfo {
  vel::WideString name;
  vel::Vector<vel::WideString> aliases;
  vel::Vector<uint32_t> reservedLists[3];
  uint64_t reserved = 0;
  bool supportsInstances = false;  // Whether monads of the class may be created.
  vel::WideString description;
  VarData defaultAttributes;
};

static_assert(sizeof(MonadClassInfo) == 176);
static_assert(offsetof(MonadClassInfo, supportsInstances) == 128 &&
              offsetof(MonadClassInfo, description) == 136 &&
              offsetof(MonadClassInfo, defaultAttributes) == 160);

class IMonadClass {
 public:
  virtual void reserved1() {}
  // False, with the reason in `error`, when a monad can't have these attributes.
  virtual bool validateAttributes(const VarData& attributes, AttributeError& error) = 0;
  virtual void reserved3() {}
  virtual void reserved4() {}
  virtual void reserved5() {}
  virtual void reserved6() {}
  virtual void reserved7() {}
  virtual MonadClassInfo getInfo() = 0;
  virtual void reserved9() {}
  virtual void reserved10() {}
  virtual void release() = 0;

 protected:
  ~IMonadClass() = default;
};

class IMonadLibrary {
 public:
  // A new object, which the caller releases; null for a class that the library doesn't have.
  virtual IMonadClass* getClass(const vel::WideString& className) = 0;
  // Appends the names of the library's classes, and returns its argument.
  virtual vel::Vector<vel::WideString>& getClassNames(vel::Vector<vel::WideString>& names) = 0;
  virtual void release() = 0;

 protected:
  ~IMonadLibrary() = default;
};

// The library Name.dll exports this as kq_monads_name_NewMonadLibrary.
using NewMonadLibraryFunction = IMonadLibrary* (*)();

}  // namespace kq::dorvik
