/*
 * Reads and writes the access lists of nodes. The setters find a node, edit or compare its ACL in
 * memory and write it back under the same lock they read it under. setACL and setACLs skip a write
 * that would change nothing.
 */
#include "kq/dorvik/dorcfg/Config.h"
#include "kq/dorvik/dorcfg/SecurityLookup.h"
#include "kq/dorvik/dorcfg/Tree.h"

namespace kq::dorvik::dorcfg {
namespace {

using security::AccessRights;
using security::ACL;
using vel::QuarnURL;

constexpr char kEmptyPath[] = "Path must have at least one component.";

}  // namespace

void Config::newSecurity(const QuarnURL& path, const vel::WideString& principal, bool isGroup,
                         bool right1, bool right2, bool right8) {
  RequireNodePath(path, "path must be a machine relative URL with at least one component.");
  transact([&] {
    qcs::Node node = root_.findNode(path);
    const vel::Guid id = isGroup ? LookupSecurityGroup(principal) : LookupSecurityUser(principal);
    // The ACL read from the node is written back whole, so entries for other principals are kept.
    ACL acl = node.getACL();
    acl.setACE(security::ACE(vel::Guid(), id, RightsFromFlags(right1, right2, right8)));
    node.setACL(acl);
  });
}

void Config::setProcessHostAccess(const vel::WideString& process, const vel::WideString& host,
                                  bool allow) {
  transact([&] {
    qcs::Process node = root_.findProcess(process);
    ACL acl = node.getACL();
    // Denying stores an entry that denies; it doesn't take the host's entry away.
    acl.setHostEntry(host, allow ? AccessRights::allGranted() : AccessRights::allDenied());
    node.setACL(acl);
  });
}

ACL Config::getACL(const QuarnURL& path) {
  const bool namesMachine = path.kind() == QuarnURL::Kind::Absolute;
  // An absolute URL with the components host, P, F gives the node path P, F. One with the host
  // alone has size 1, which is not above `skipped`, and is refused like an empty path.
  const uint32_t skipped = namesMachine ? 1 : 0;
  if (path.size() <= skipped) throw WithLocation(vel::InvalidArgument2(kEmptyPath));
  if (!namesMachine && path.kind() != QuarnURL::Kind::MachineRelative)
    throw WithLocation(vel::InvalidArgument2("Path must be machine relative or an absolute URL"));

  const QuarnURL nodePath(path.begin() + skipped, path.end(), QuarnURL::Kind::MachineRelative);
  const qcs::SharedLock lock(configuration_);
  return root_.findNode(nodePath).getACL();
}

void Config::setACL(const QuarnURL& path, const ACL& acl) {
  if (path.empty()) throw WithLocation(vel::InvalidArgument2(kEmptyPath));
  const qcs::SharedLock lock(configuration_);
  qcs::Node node = root_.findNode(path);
  // transact locks again inside this lock. The outer one makes the comparison and the write one
  // step, and an equal ACL causes no commit.
  if (node.getACL() != acl) transact([&] { node.setACL(acl); });
}

void Config::setACLs(const QuarnURL& parent, const vel::Vector<vel::WideString>& childNames,
                     const vel::Vector<ACL>& acls) {
  if (parent.empty())
    throw WithLocation(vel::InvalidArgument2("parent must have at least one component."));
  if (acls.size() != childNames.size())
    throw WithLocation(vel::InvalidArgument2("There must be one ACL for each name."));

  transact([&] {
    const qcs::Node container = root_.findNode(parent);
    for (uint32_t i = 0; i < childNames.size(); ++i) {
      std::optional<qcs::Node> child = container.tryFindChild(childNames[i]);
      // Throwing here leaves the ACLs set for earlier names uncommitted, so one wrong name means
      // that nothing changes.
      if (!child) {
        throw WithLocation(
            vel::NonexistentException2("Child Node: " + vel::AnsiString(childNames[i])));
      }
      if (child->getACL() != acls[i]) child->setACL(acls[i]);
    }
  });
}

}  // namespace kq::dorvik::dorcfg
