/*
 * Creates, changes, merges and reads monads, the nodes that have a class and attributes. Before
 * attributes are stored, the class is looked up from getClassRoot, its library is opened and the
 * attributes are checked against it, with the calls into the class run within GuardPlugIn. Nodes
 * come from root_ but classes from getClassRoot, and for a RemoteConfig these can belong to two
 * machines. Since checks and writes share one transaction, a refused attribute leaves nothing
 * changed.
 */
#include <map>

#include "kq/dorvik/dorcfg/Attributes.h"
#include "kq/dorvik/dorcfg/Config.h"
#include "kq/dorvik/dorcfg/MonadClasses.h"
#include "kq/dorvik/dorcfg/Tree.h"

namespace kq::dorvik::dorcfg {
namespace {

using security::ACL;
using vel::QuarnURL;
using vel::WideString;

// No path could lead to a node without a name.
void RequireName(const WideString& name) {
  if (name.empty()) throw WithLocation(vel::InvalidArgument2("Monad name is empty."));
}

// A name may come twice, but not with two classes: the second monad would delete the first.
void RequireOneClassEach(const vel::Vector<WideString>& names,
                         const vel::Vector<WideString>& classNames) {
  // Needs both lists to be of equal length, which mergeMonads checks before the call. The map
  // points into classNames and copies no class name.
  std::map<WideString, const WideString*> classOf;
  for (uint32_t i = 0; i < names.size(); ++i) {
    RequireName(names[i]);
    // try_emplace leaves the first entry for a name in place. With the names m, m and the classes
    // X, Y, the second round gets the pointer to X, finds that X isn't Y and throws; X, X would
    // pass.
    if (*classOf.try_emplace(names[i], &classNames[i]).first->second != classNames[i]) {
      throw WithLocation(vel::InvalidArgument2("A monad is given with two different classes: " +
                                               vel::AnsiString(names[i])));
    }
  }
}

// Throws NonexistentException2 with the message for a node of another kind.
qcs::Monad FindMonad(const qcs::Dorvik& root, const QuarnURL& path, const char* message,
                     vel::ThrowSite site = vel::ThrowSite::here()) {
  const qcs::Node node = root.findNode(path);
  if (KindOf(node) != NodeKind::Monad)
    throw WithLocation(vel::NonexistentException2(message), site);
  return qcs::Monad(node);
}

qcs::Monad AddMonad(qcs::Configuration& configuration, qcs::Node& parent, const WideString& name,
                    const WideString& className, const VarData& attributes) {
  qcs::Monad monad = qcs::Monad::create(configuration);
  monad.setName(name);
  monad.setClassName(className);
  monad.setAttributes(attributes);
  parent.addChild(monad);
  return monad;
}

// Writes only what differs. Without an ACL, a monad keeps its own.
void MergeMonad(qcs::Configuration& configuration, qcs::Node& parent, const WideString& name,
                const WideString& className, const VarData& attributes, const ACL* acl) {
  if (const std::optional<qcs::Node> existing = parent.tryFindChild(name)) {
    qcs::Monad monad(*existing);
    if (KindOf(monad) == NodeKind::Monad && monad.getClassName() == className) {
      if (monad.getAttributes() != attributes) monad.setAttributes(attributes);
      if (acl && monad.getACL() != *acl) monad.setACL(*acl);
      return;
    }
    // A child that is no monad, or a monad of another class, makes way for a new one. Its ACL
    // isn't carried over.
    DeleteChild(parent, *existing);
  }
  qcs::Monad monad = AddMonad(configuration, parent, name, className, attributes);
  if (acl) monad.setACL(*acl);
}

}  // namespace

void Config::newMonad(const WideString& className, const WideString& name, const QuarnURL& parent,
                      const VarData& attributes, bool overwrite) {
  RequireName(name);
  RequireNodePath(parent, "Parent must be a machine relative URL and have at least one component.");
  transact([&] {
    qcs::Node container = FindContainer(root_, parent, "Parnet must be a folder or a process.");
    // Declared outside the guarded lambda, so the library outlives monadClass, which is released
    // inside it.
    const MonadLibrary library(FindClassByName(getClassRoot(), className).getLibraryPath());
    GuardPlugIn([&] {
      const MonadClassPtr monadClass = library.getClass(className);
      if (!monadClass->getInfo().supportsInstances) {
        throw WithLocation(
            vel::InvalidOperation2("This class does not support instantiated monads."));
      }
      ThrowIfAttributesInvalid(*monadClass, attributes);
    });

    const std::optional<qcs::Node> existing = container.tryFindChild(name);
    if (!existing) {
      AddMonad(configuration_, container, name, className, attributes);
      return;
    }
    // With `overwrite`, a monad takes the new class and attributes in place and its ACL isn't
    // touched; a folder of that name still counts as a duplicate.
    if (!overwrite || KindOf(*existing) != NodeKind::Monad)
      throw WithLocation(vel::DuplicateException());
    qcs::Monad monad(*existing);
    monad.setClassName(className);
    monad.setAttributes(attributes);
  });
}

void Config::modifyMonad(const QuarnURL& monad, const VarData& attributes, bool replace) {
  transact([&] {
    qcs::Monad node = FindMonad(root_, monad, "An I/O Server was not found at the specified path");
    // Merging {a: 1, b: {c: 2}} with {b: {d: 3}} gives {a: 1, b: {c: 2, d: 3}}; with `replace`
    // only {b: {d: 3}} is left.
    VarData result = replace ? attributes : node.getAttributes();
    if (!replace) MergeAttributeDictionaries(result, attributes);

    const WideString className = node.getClassName();
    const MonadLibrary library(FindClassByName(getClassRoot(), className).getLibraryPath());
    // The whole result is checked, not just what was passed in, because the whole result gets
    // stored.
    GuardPlugIn([&] { ThrowIfAttributesInvalid(*library.getClass(className), result); });
    node.setAttributes(result);
  });
}

void Config::mergeMonads(const vel::Vector<WideString>& classNames,
                         const vel::Vector<WideString>& names, const QuarnURL& parent,
                         const vel::Vector<VarData>& attributes, const vel::Vector<ACL>& acls) {
  const uint32_t count = attributes.size();
  // Checked before anything indexes the lists with a common i. An empty `acls` is allowed and
  // means that no ACL is given.
  if (classNames.size() != count || names.size() != count ||
      (!acls.empty() && acls.size() != count))
    throw WithLocation(vel::InvalidArgument2("The lists must be of the same length."));
  RequireOneClassEach(names, classNames);

  transact([&] {
    qcs::Node container = FindContainer(root_, parent, "Parent must be a folder or process");
    MonadClassCache classes(getMonadClasses());
    GuardPlugIn([&] {
      for (uint32_t i = 0; i < count; ++i) {
        const MonadClassPtr monadClass = classes.getClass(classNames[i], getClassRoot());
        if (!monadClass->getInfo().supportsInstances) {
          throw WithLocation(vel::InvalidOperation2(
              "This class does not support instantiated monad: " + vel::AnsiString(classNames[i]) +
              '.'));
        }
        // Writes begin before later entries are checked. If the third is refused, the first two
        // were already merged, but transact throws before its commit and they are discarded.
        ThrowIfAttributesInvalid(*monadClass, attributes[i]);
        MergeMonad(configuration_, container, names[i], classNames[i], attributes[i],
                   acls.empty() ? nullptr : &acls[i]);
      }
    });
  });
}

VarData Config::getMonadAttributes(const QuarnURL& monad) {
  const qcs::SharedLock lock(configuration_);
  return FindMonad(root_, monad, "An I/O Server does not exists at the specified path")
      .getAttributes();
}

WideString Config::getMonadClass(const QuarnURL& monad) {
  const qcs::SharedLock lock(configuration_);
  return FindMonad(root_, monad, "An I/O Server does not exist at the specified path")
      .getClassName();
}

vel::Vector<WideString> Config::getMonadClasses() {
  const qcs::SharedLock lock(configuration_);
  vel::Vector<WideString> names;
  for (const qcs::Class& each : getClassRoot().getClasses()) names.push_back(each.getName());
  return names;
}

}  // namespace kq::dorvik::dorcfg
