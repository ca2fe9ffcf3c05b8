/*
 * Carries out the configuration exports on the dorcfg database and puts its exceptions into the
 * caller's error codes. A path and a name become a QuarnURL, the database works on that, and lists
 * go back as C arrays. Names of existing items go through resolve, which accepts them with or
 * without quotes, while names of new items are taken as given. Steps that must agree with each
 * other, such as looking up a node and then changing it, run inside one transact call.
 */
#include "client/config/ConfigAccess.h"

#include <utility>

#include "client/Errors.h"
#include "client/NameLists.h"
#include "client/Names.h"
#include "client/config/ConfigPaths.h"
#include "client/config/VariableAttributes.h"
#include "interfaces/TagAttributes.h"
#include "kq/dorvik/Exceptions.h"
#include "kq/vel/osdep/Folders.h"
#include "kq/vel/osdep/HostName.h"

namespace kq::client {
namespace {

namespace dorcfg = dorvik::dorcfg;
using vel::QuarnURL;
using vel::Vector;
using vel::WideString;

// What an export calls each of the configuration's refusals.
struct Codes {
  // The defaults suit a call on an existing item: a missing one is reported as such, and a refusal
  // the export doesn't expect becomes QRBErrorUnexpected. Callers name only the codes that differ.
  QRBError invalidArgument = QRBErrorUnexpected;
  QRBError duplicate = QRBErrorUnexpected;
  QRBError nonexistent = QRBErrorItemDoesNotExist;
  QRBError badAttribute = QRBErrorUnexpected;
};

// Runs the body and returns its result. Only these four exceptions are replaced; others pass
// through, among them an error code thrown in the body. A malformed path therefore stays the
// QRBErrorInvalidArgument of ParseConfigPath, even where invalidArgument is given as
// QRBErrorInvalidPath.
template <class Body>
auto Translate(const Codes& codes, Body body) {
  try {
    return body();
  } catch (const vel::InvalidArgument&) {
    throw codes.invalidArgument;
  } catch (const vel::DuplicateException&) {
    throw codes.duplicate;
  } catch (const vel::NonexistentException&) {
    throw codes.nonexistent;
  } catch (const dorvik::BadAttribute&) {
    throw codes.badAttribute;
  }
}

vel::RefPtr<dorcfg::IConfig2> OpenConfig() {
  vel::RefPtr<dorcfg::IConfig2> config;
  dorcfg::NewConfig(config.put());
  return config;
}

}  // namespace

// The extension is a reference obtained from the open configuration, so config_ has to be declared
// before extension_ and thus be initialized first.
ConfigAccess::ConfigAccess()
    : config_(OpenConfig()),
      extension_(dorcfg::ExtensionOf(*config_)),
      defaultAttributes_(DefaultVariableAttributes()) {}

void ConfigAccess::getProcesses(QRBStringList* names, uint32_t* count) {
  Vector<WideString> processes;
  config_->getProcesses(processes);
  WideStringsToCArray(processes, names, count);
}

bool ConfigAccess::processExists(const char* name) {
  return config_->processExists(WideString(name));
}

void ConfigAccess::newProcess(const char* name) {
  const dorcfg::DatabaseLocation database{vel::osdep::GetCachedLocalHostName(),
                                          vel::osdep::DefaultDatabaseName(),
                                          vel::osdep::DefaultDatabasePath()};
  // A new process can't itself be missing, so a nonexistent item here is unexpected rather than
  // the caller's mistake. Since overwrite is false, an existing process is left alone.
  Translate({.invalidArgument = QRBErrorInvalidProcessName,
             .duplicate = QRBErrorDuplicate,
             .nonexistent = QRBErrorUnexpected},
            [&] {
              config_->newProcess(WideString(name), /*running=*/false, /*flagA=*/false, database,
                                  /*flagB=*/false, database, vel::AbsTime(), /*option=*/0,
                                  /*overwrite=*/false);
            });
}

void ConfigAccess::deleteProcess(const char* name) {
  // The name isn't parsed: a full stop in it would lead into another process.
  Translate({.invalidArgument = QRBErrorInvalidProcessName},
            [&] { config_->deleteNode(ProcessPath(WideString(name))); });
}

void ConfigAccess::setProcessRunning(const char* name, bool running) {
  Translate({}, [&] { config_->setProcessRunning(WideString(name), running); });
}

bool ConfigAccess::processIsRunning(const char* name) {
  return Translate({}, [&] { return config_->isProcessRunning(WideString(name)); });
}

void ConfigAccess::getFolders(const char* path, QRBStringList* names, uint32_t* count) {
  Translate({.invalidArgument = QRBErrorInvalidPath}, [&] {
    URLNamesToCArray(childrenOfKind(ParseConfigPath(path), Kind::Folder), names, count);
  });
}

bool ConfigAccess::folderExists(const char* path, const char* name) {
  // A node of another kind gives false just as a missing one does.
  return extension_.findNodeKind(resolve(path, name)) == Kind::Folder;
}

void ConfigAccess::newFolder(const char* path, const char* name) {
  Translate({.invalidArgument = QRBErrorInvalidPath, .duplicate = QRBErrorDuplicate},
            [&] { config_->newFolder(WideString(name), ParseConfigPath(path)); });
}

void ConfigAccess::getVariables(const char* path, QRBStringList* names, uint32_t* count) {
  // Parsed before the transaction, so a malformed path is refused without taking a turn at the
  // database.
  const QuarnURL parent = ParseConfigPath(path);
  Vector<QuarnURL> variables;
  Translate({.invalidArgument = QRBErrorInvalidPath}, [&] {
    // One turn at the database for the whole list, which thereby shows one moment.
    extension_.transact([&] {
      // Monads can be of other classes as well, so each one is asked for its class before it is
      // listed.
      for (QuarnURL& monad : childrenOfKind(parent, Kind::Monad)) {
        if (isVariable(monad)) variables.push_back(std::move(monad));
      }
    });
  });
  URLNamesToCArray(variables, names, count);
}

bool ConfigAccess::variableExists(const char* path, const char* name) {
  return isVariable(resolve(path, name));
}

void ConfigAccess::newVariable(const char* path, const char* name) {
  Translate({.invalidArgument = QRBErrorInvalidPath,
             .duplicate = QRBErrorDuplicate,
             .badAttribute = QRBErrorInvalidArgument},
            [&] {
              config_->newMonad(tag::kClassName, WideString(name), ParseConfigPath(path),
                                defaultAttributes_, /*overwrite=*/false);
            });
}

// Every variable of the collection gets the same attributes: the defaults, the buffering and, if
// set, the flag. A false flag stores no entry at all, and a bufferCount of 0 adds no buffering.
void ConfigAccess::newVariableCollection(const char* path, std::span<const char* const> names,
                                         uint32_t bufferCount, bool flag) {
  VarData attributes = defaultAttributes_;
  ApplyBufferingAttributes(attributes, bufferCount, /*replace=*/false);
  if (flag) attributes.insert(VarData(tag::kFlag), VarData(true));

  // Three parallel lists, where index i describes the i-th variable. For the names A and B, each
  // list has two entries, and both class names are the same.
  Vector<WideString> wideNames;
  Vector<WideString> classNames;
  Vector<VarData> allAttributes;
  for (const char* name : names) {
    // All names are checked before the merge below, so one bad name means that nothing is created.
    ValidateVariableName(name);
    wideNames.emplace_back(name);
    classNames.emplace_back(tag::kClassName);
    allAttributes.push_back(attributes);
  }
  Translate({.invalidArgument = QRBErrorInvalidPath}, [&] {
    config_->mergeMonads(classNames, wideNames, ParseConfigPath(path), allAttributes, /*acls=*/{});
  });
}

void ConfigAccess::getVariableAttribute(const char* path, const char* name,
                                        QRBVariableAttribute attribute, void* value) {
  const VarData attributes =
      Translate({}, [&] { return config_->getMonadAttributes(resolve(path, name)); });
  // When the variable has no such entry, the value is left as the caller of this method prepared
  // it.
  GetVariableAttributeEntry(attributes, attribute, value);
}

void ConfigAccess::setVariableAttribute(const char* path, const char* name,
                                        QRBVariableAttribute attribute, va_list arguments) {
  Translate({.badAttribute = QRBErrorInvalidArgument}, [&] {
    // Reading, changing and writing back happen in one transaction, so a change made by another
    // thread in between can't be lost.
    extension_.transact([&] {
      const QuarnURL variable = resolve(path, name);
      VarData attributes = config_->getMonadAttributes(variable);
      // Edits only the local copy. If the attribute or its value is refused, the exception leaves
      // before modifyMonad and the stored variable stays as it was.
      SetVariableAttributeEntry(attributes, attribute, arguments);
      // The whole dictionary replaces the stored one. That is how an entry erased from the copy
      // also disappears from the database.
      config_->modifyMonad(variable, attributes, /*replace=*/true);
    });
  });
}

// The literal name wins, since quotes may be part of a stored name. If the given name 'x' unquotes
// to x, a node named 'x' is taken if there is one, and otherwise the path of x is returned,
// whether or not that exists. The lookup is a separate step at the database, so callers that go on
// to change the node call this inside transact.
QuarnURL ConfigAccess::resolve(const char* path, const char* name) {
  const WideString given(name);
  QuarnURL literal = MakeConfigPath(path, given);
  const WideString unquoted = QuarnURL::unquoteNameIfQuoted(given);
  // Nothing to choose between: the name had no quotes, or nothing remains without them. An empty
  // name must not get further, as MakeConfigPath would take it for the parent itself.
  if (unquoted.empty() || unquoted.view() == given.view()) return literal;
  return extension_.findNodeKind(literal) ? literal : MakeConfigPath(path, unquoted);
}

Vector<QuarnURL> ConfigAccess::childrenOfKind(const QuarnURL& parent, Kind kind) {
  Vector<QuarnURL> children;
  Vector<Kind> kinds;
  config_->getChildren(parent, children, kinds);
  // The two lists are read by the same index below, so they must be equally long.
  Require(children.size() == kinds.size(), QRBErrorUnexpected);

  Vector<QuarnURL> paths;
  for (uint32_t i = 0; i < children.size(); ++i) {
    // The database's answer supplies only the child's name; the path is built anew on the parent.
    // For the parent P\F and a child G this gives P\F\G.
    if (kinds[i] == kind) paths.push_back(ChildPath(parent, children[i][0].name()));
  }
  return paths;
}

// A node that doesn't exist, perhaps because it was deleted after being listed, is simply not a
// variable. Other exceptions go on to the caller.
bool ConfigAccess::isVariable(const QuarnURL& node) {
  try {
    return config_->getMonadClass(node) == tag::kClassName;
  } catch (const vel::NonexistentException&) {
    return false;
  }
}

void ConfigAccess::deleteChild(const char* path, const char* name, Kind kind) {
  Translate({.invalidArgument = QRBErrorInvalidArgument}, [&] {
    extension_.transact([&] {
      const QuarnURL node = resolve(path, name);
      // A node of the wrong kind is reported as missing, so deleting a folder can't remove a
      // variable of the same name. The check shares a transaction with the deletion, so it still
      // holds when the node goes.
      Require(extension_.findNodeKind(node) == kind, QRBErrorItemDoesNotExist);
      config_->deleteNode(node);
    });
  });
}

}  // namespace kq::client
