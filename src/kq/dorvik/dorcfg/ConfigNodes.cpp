/*
 * Lists, describes, moves and deletes the nodes of the configuration tree and creates folders. The
 * deep listings share Walk, which goes through the tree with a stack of its own and lets a
 * callback decide where to descend, while getChildren lists a single level. Changes run in
 * transact, so a check that fails part way leaves the tree as it was.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "interfaces/TagAttributes.h"
#include "kq/dorvik/config/qcs/Folder.h"
#include "kq/dorvik/dorcfg/Config.h"
#include "kq/dorvik/dorcfg/Tree.h"

namespace kq::dorvik::dorcfg {
namespace {

using vel::QuarnURL;

constexpr char kNoNodePath[] = "Path must be a machine relative URL with at least one component.";

QuarnURL Extended(QuarnURL path, const qcs::Node& node) {
  path.appendComponent(QuarnURL::Component(u'\\', node.getName()));
  return path;
}

const vel::WideString& LastName(const QuarnURL& path) { return path[path.size() - 1].name(); }

enum class Order { FirstChildFirst, LastChildFirst };

// Calls `visit(node, path)` for the nodes below `top`, depth first, and goes below those for which
// it returns true.
template <class Visit>
void Walk(const qcs::Node& top, Order order, Visit visit) {
  // An explicit stack instead of recursion, so a deep tree doesn't use up the call stack. Each
  // entry carries its path, made from the parent's, so only the top is asked for its path.
  std::vector<std::pair<qcs::Node, QuarnURL>> pending;
  const auto pushChildren = [&](const qcs::Node& parent, const QuarnURL& path) {
    vel::Vector<qcs::Node> children = parent.getChildren();
    // The stack gives back last what was pushed first. With children a, b of the top and c below
    // a, reversing pushes b, a and the visits are a, c, b; without it they are b, a, c.
    if (order == Order::FirstChildFirst) std::reverse(children.begin(), children.end());
    for (const qcs::Node& child : children) pending.emplace_back(child, Extended(path, child));
  };

  pushChildren(top, top.getPath());
  while (!pending.empty()) {
    // The entry is moved out before pop_back, as pushChildren may grow the vector and would leave
    // a reference into it dangling.
    const auto [node, path] = std::move(pending.back());
    pending.pop_back();
    if (visit(node, path)) pushChildren(node, path);
  }
}

enum class MonadSort { Variable, IOServer };

vel::Vector<QuarnURL> MonadsBelow(const qcs::Node& top, MonadSort sort) {
  vel::Vector<QuarnURL> paths;
  Walk(top, Order::FirstChildFirst, [&](const qcs::Node& node, const QuarnURL& path) {
    if (KindOf(node) == NodeKind::Monad) {
      const bool isVariable = qcs::Monad(node).getClassName() == tag::kClassName;
      if (isVariable == (sort == MonadSort::Variable)) paths.push_back(path);
    }
    return true;
  });
  return paths;
}

template <class Handle>
void List(const vel::Vector<Handle>& nodes, vel::Vector<QuarnURL>& names,
          vel::Vector<NodeKind>& kinds) {
  for (const qcs::Node& node : nodes) {
    names.push_back(Extended(QuarnURL(), node));
    const std::optional<NodeKind> kind = KindOf(node);
    if (!kind) return;
    kinds.push_back(*kind);
  }
}

void CheckProcessMove(const qcs::Dorvik& root, const QuarnURL& to) {
  // A process path has one component, so a process can change its name but not its place. Its own
  // name counts as taken, so a move to the same path is a duplicate.
  if (to.size() != 1)
    throw WithLocation(vel::InvalidOperation2("A process can not be moved under another process."));
  if (root.tryFindProcess(LastName(to)))
    throw WithLocation(vel::DuplicateException2("A process with the new name already exists."));
}

void ChangeParent(const qcs::Dorvik& root, const qcs::Node& node, const QuarnURL& from,
                  const QuarnURL& to) {
  if (to.size() == 1)
    throw WithLocation(vel::InvalidOperation2("Only processes can live under machines."));

  const vel::WideString& newName = LastName(to);
  // For the target P\F\n, newName is n and the new parent is the node at P\F.
  qcs::Node newParent = root.findNode(QuarnURL(to, to.end() - 1));
  if (newParent.hasChild(newName))
    throw WithLocation(vel::DuplicateException2("A node with the new name already exists."));
  // True if the target begins with the whole source path: P\F can't move to P\F\G\x, as F would
  // then hang below its own descendant, cut off from the tree.
  if (to.size() > from.size() && std::equal(from.begin(), from.end(), to.begin()))
    throw WithLocation(vel::InvalidOperation2("A node can not be moved below itself."));

  qcs::Node oldParent = node.getParent();
  // Within one parent only the name changes, and moveNode sets that afterwards. If the name were
  // unchanged too, hasChild above would have found the node itself.
  if (oldParent == newParent) return;
  oldParent.removeChild(node);
  newParent.addChild(node);
}

}  // namespace

void Config::getChildren(const QuarnURL& parent, vel::Vector<QuarnURL>& children,
                         vel::Vector<NodeKind>& kinds) {
  const qcs::SharedLock lock(configuration_);
  children.clear();
  kinds.clear();
  if (parent.empty()) {
    List(root_.getProcesses(), children, kinds);
  } else {
    List(root_.findNode(parent).getChildren(), children, kinds);
  }
}

void Config::EnumerateNodes(const QuarnURL& path, vel::Vector<QuarnURL>& nodes) {
  RequireNodePath(path, kNoNodePath);
  const qcs::SharedLock lock(configuration_);
  Walk(root_.findNode(path), Order::LastChildFirst,
       [&](const qcs::Node& node, const QuarnURL& nodePath) {
         const std::optional<NodeKind> kind = KindOf(node);
         if (kind == NodeKind::Folder || kind == NodeKind::Monad) nodes.push_back(nodePath);
         return kind == NodeKind::Folder;
       });
}

void Config::getTags(const vel::WideString& process, vel::Vector<QuarnURL>& tags) {
  const qcs::SharedLock lock(configuration_);
  tags = MonadsBelow(root_.findProcess(process), MonadSort::Variable);
}

void Config::getIOServers(const vel::WideString& process, vel::Vector<QuarnURL>& servers) {
  const qcs::SharedLock lock(configuration_);
  servers = MonadsBelow(root_.findProcess(process), MonadSort::IOServer);
}

std::optional<NodeKind> Config::findNodeKind(const QuarnURL& path) {
  if (path.empty()) return std::nullopt;
  const qcs::SharedLock lock(configuration_);
  const std::optional<qcs::Node> node = root_.tryFindNode(path);
  return node ? KindOf(*node) : std::nullopt;
}

std::optional<NodeDescription> Config::describeNode(const QuarnURL& path) {
  if (path.empty()) return std::nullopt;
  const qcs::SharedLock lock(configuration_);
  const std::optional<qcs::Node> node = root_.tryFindNode(path);
  const std::optional<NodeKind> kind = node ? KindOf(*node) : std::nullopt;
  if (!kind) return std::nullopt;
  return NodeDescription{
      *kind, node->getID(), node->getACL(),
      kind == NodeKind::Monad ? qcs::Monad(*node).getClassName() : vel::WideString()};
}

void Config::moveNode(const QuarnURL& from, const QuarnURL& to) {
  transact([&] {
    qcs::Node node = root_.findNode(from);
    if (KindOf(node) == NodeKind::Process) {
      CheckProcessMove(root_, to);
    } else {
      ChangeParent(root_, node, from, to);
    }
    // Runs for both kinds of move; ChangeParent has left the node under its old name.
    if (LastName(to) != LastName(from)) node.setName(LastName(to));
  });
}

void Config::deleteNode(const QuarnURL& path) {
  RequireNodePath(path, kNoNodePath);
  transact([&] {
    qcs::Node node = root_.findNode(path);
    if (KindOf(node) == NodeKind::Process) {
      // Processes hang on the root, not on a parent node, so they are taken off it and then
      // deleted.
      root_.removeProcess(qcs::Process(node));
      DeleteObject(node);
    } else {
      DeleteChild(node.getParent(), node);
    }
  });
}

void Config::newFolder(const vel::WideString& name, const QuarnURL& parent) {
  if (name.empty()) throw WithLocation(vel::InvalidArgument2("Folder name is empty."));
  RequireNodePath(parent, "parent must be a machine relative url with at least one component.");
  transact([&] {
    qcs::Node container = FindContainer(root_, parent, "Parent node must be a folder or process.");
    if (const std::optional<qcs::Node> existing = container.tryFindChild(name)) {
      if (KindOf(*existing) == NodeKind::Folder)
        throw WithLocation(vel::DuplicateException2("A folder already exists with this name."));
      // A monad of this name gives way to the folder. The deletion is in the same transaction, so
      // it is discarded if the creation fails.
      DeleteChild(container, *existing);
    }
    qcs::Folder folder = qcs::Folder::create(configuration_);
    folder.setName(name);
    container.addChild(folder);
  });
}

}  // namespace kq::dorvik::dorcfg
