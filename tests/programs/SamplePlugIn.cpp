// A plug-in with the classes "Server", which takes any attributes; "Abstract", which has no
// instances; and "Faulty", which throws what its attributes name.

#include <new>
#include <stdexcept>

#include "interfaces/Export.h"
#include "interfaces/MonadPlugIn.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::dorvik {
namespace {

// Their code is gone once the plug-in is unloaded.
class OwnError : public vel::FixedException<77, "own error"> {};
class OwnBadAlloc : public std::bad_alloc {
  const char* what() const noexcept override { return "own bad_alloc"; }
};

class SampleClass final : public IMonadClass {
 public:
  explicit SampleClass(const vel::WideString& name) : name_(name) {}

  bool validateAttributes(const VarData& attributes, AttributeError& /*error*/) override {
    if (name_ != u"Faulty") return true;
    if (attributes == VarData("own")) throw WithLocation(OwnError());
    if (attributes == VarData("memory")) throw OwnBadAlloc();
    throw std::runtime_error("standard error");
  }

  MonadClassInfo getInfo() override {
    MonadClassInfo info;
    info.supportsInstances = name_ != u"Abstract";
    return info;
  }

  void release() override { delete this; }

 private:
  const vel::WideString name_;
};

class SampleLibrary final : public IMonadLibrary {
 public:
  IMonadClass* getClass(const vel::WideString& name) override { return new SampleClass(name); }
  vel::Vector<vel::WideString>& getClassNames(vel::Vector<vel::WideString>& names) override {
    return names;
  }
  void release() override { delete this; }
};

}  // namespace

HOSKEL_EXPORT IMonadLibrary* kq_monads_sample_plugin_NewMonadLibrary() { return new SampleLibrary; }

}  // namespace kq::dorvik
