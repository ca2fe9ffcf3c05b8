#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "kq/dorvik/config/qcs/Fixture.h"
#include "kq/dorvik/dorcfg/IConfigEx.h"
#include "quarn/hxstatic/VarDataSamples.h"

namespace kq::dorvik::dorcfg {

namespace qcs = config::qcs;
using qcs::MessageOf;
using qcs::Names;
using test::DictionaryOf;
using vel::QuarnURL;
using vel::Vector;
using vel::WideString;

inline const std::string kInvalidArgument = "Invalid argument(s): ";
inline const std::string kInvalidOperation = "Invalid operation: ";
inline const std::string kNonexistent = "The object does not exist: ";
inline const std::string kDuplicate = "The object already exists";

// The machine-relative URL of "P.F.V".
inline QuarnURL At(std::string path) {
  std::ranges::replace(path, '.', '\\');
  return QuarnURL(uR"(\\.\)" + WideString(path.c_str()));
}

inline vel::RefPtr<IConfig2> OpenConfig() {
  vel::RefPtr<IConfig2> config;
  NewConfig(config.put());
  return config;
}

// Each URL as "P.F.V", which must be of the given kind.
inline Names Paths(const Vector<QuarnURL>& urls,
                   QuarnURL::Kind kind = QuarnURL::Kind::MachineRelative) {
  Names paths;
  for (const QuarnURL& url : urls) {
    EXPECT_EQ(url.kind(), kind);
    std::string& path = paths.emplace_back();
    for (const auto& component : url)
      path.append(path.empty() ? "" : ".").append(vel::AnsiString(component.name()).view());
  }
  return paths;
}

inline security::ACL OnlyHost(const WideString& host) {
  security::ACL acl(false, false);
  acl.setHostEntry(host, security::AccessRights::allGranted());
  return acl;
}

// A new machine with the process P, and the classes of the sample plug-in besides "Tag".
class ConfigTest : public qcs::NewMachine {
 protected:
  ConfigTest() {
    for (const char16_t* name : {u"Server", u"Abstract", u"Faulty"})
      addClass(name, u"sample_plugin.dll");
    addProcess(u"P");
  }

  void addClass(const WideString& name, const WideString& library) {
    const qcs::SharedLock lock(database.configuration);
    qcs::Class added = qcs::Class::create(database.configuration);
    added.setName(name);
    added.setLibraryPath(library);
    database.root.addClass(added);
    database.configuration.commit();
  }

  void addProcess(const WideString& name) {
    config->newProcess(name, false, false, {}, false, {}, {}, 0, false);
  }

  void addMonad(const std::string& parent, const WideString& name,
                const WideString& className = u"Tag") {
    config->newMonad(className, name, At(parent), VarData::newDictionary(), false);
  }

  Names childrenOf(const std::string& parent) {
    Vector<QuarnURL> children;
    Vector<NodeKind> kinds;
    config->getChildren(At(parent), children, kinds);
    return Paths(children, QuarnURL::Kind::Relative);
  }

  uint64_t objectCount() const { return database.configuration.countObjects(); }

  // Each action must throw with its message, and commit nothing, neither now nor later.
  void expectRefusals(std::initializer_list<std::pair<std::function<void()>, std::string>> cases) {
    const uint64_t stamp = extension.getChangeStamp();
    for (const auto& [action, message] : cases) {
      EXPECT_EQ(MessageOf<std::exception>(action), message);
      extension.transact([] {});
      EXPECT_EQ(extension.getChangeStamp(), stamp) << message;
    }
  }

  vel::RefPtr<IConfig2> config = OpenConfig();
  IConfigEx& extension = ExtensionOf(*config);
  qcs::Client database;  // Shows what is committed, also where IConfig2 has no getter.
};

}  // namespace kq::dorvik::dorcfg
