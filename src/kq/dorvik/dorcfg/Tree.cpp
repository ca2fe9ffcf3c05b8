#include "kq/dorvik/dorcfg/Tree.h"

#include <algorithm>

#include "kq/vel/exception/Exceptions.h"

namespace kq::dorvik::dorcfg {

void RequireNodePath(const vel::QuarnURL& path, const char* message, vel::ThrowSite site) {
  if (path.kind() != vel::QuarnURL::Kind::MachineRelative || path.empty())
    throw WithLocation(vel::InvalidArgument2(message), site);
}

vel::QuarnURL RelativePathBelow(const vel::QuarnURL& prefix, const vel::QuarnURL& url) {
  return {url.begin() + std::min(prefix.size(), url.size()), url.end(),
          vel::QuarnURL::Kind::Relative};
}

std::optional<NodeKind> KindOf(const qcs::Node& node) {
  switch (node.getKind()) {
    case qcs::ObjectKind::Process:
      return NodeKind::Process;
    case qcs::ObjectKind::Folder:
      return NodeKind::Folder;
    case qcs::ObjectKind::Monad:
      return NodeKind::Monad;
    case qcs::ObjectKind::Unreadable:
      // Taken for "another kind", it would be left out of a listing, or even be replaced.
      throw WithLocation(qcs::QCSException("The kind of a node can't be read", hresult::kFail));
    default:
      return std::nullopt;
  }
}

qcs::Node FindContainer(const qcs::Dorvik& root, const vel::QuarnURL& path, const char* message,
                        vel::ThrowSite site) {
  qcs::Node node = root.findNode(path);
  const std::optional<NodeKind> kind = KindOf(node);
  if (kind != NodeKind::Process && kind != NodeKind::Folder)
    throw WithLocation(vel::InvalidArgument2(message), site);
  return node;
}

qcs::Monad FindMonadNode(const qcs::Dorvik& root, const vel::QuarnURL& url) {
  for (const auto* end = url.end(); end != url.begin(); --end) {
    const std::optional<qcs::Node> node = root.tryFindNode(vel::QuarnURL(url, end));
    if (node && KindOf(*node) == NodeKind::Monad) return qcs::Monad(*node);
  }
  throw WithLocation(
      vel::NotFound2("A Monad node was not found at the given path in the database."));
}

void DeleteChild(qcs::Node parent, qcs::Node child) {
  parent.removeChild(child);
  DeleteObject(child);
}

}  // namespace kq::dorvik::dorcfg
