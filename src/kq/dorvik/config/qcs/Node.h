#pragma once

#include <optional>

#include "kq/dorvik/config/qcs/Properties.h"
#include "kq/dorvik/config/qcs/References.h"
#include "kq/vel/QuarnURL.h"

namespace kq::dorvik::config::qcs {

// A process, a folder or a monad. Names compare without regard to case.
class Node : public TypedObject<Node, schema::Node> {
 public:
  using TypedObject::TypedObject;

  vel::WideString getName() const { return GetString(*this, Id::kName); }
  void setName(const vel::WideString& text) { SetString(*this, Id::kName, text); }

  vel::WideString getText06() const { return GetString(*this, Id::kText06); }
  void setText06(const vel::WideString& text) { SetString(*this, Id::kText06, text); }

  security::ACL getACL() const { return GetACL(*this, Id::kACL); }
  void setACL(const security::ACL& acl) { SetACL(*this, Id::kACL, acl); }

  vel::Vector<Node> getChildren() const { return GetReferenceArray<Node>(*this, Id::kChildren); }
  void setChildren(const vel::Vector<Node>& list) { SetReferenceArray(*this, Id::kChildren, list); }

  // Throws NotFound for a node without one, such as a process.
  Node getParent() const { return GetReference<Node>(*this, Id::kParent); }
  void setParent(const Node& parent) { SetReference(*this, Id::kParent, &parent.require()); }
  void clearParent() { SetReference(*this, Id::kParent, nullptr); }

  // These append, without looking for duplicates, and set each child's parent.
  void addChild(Node child);
  void addChildren(vel::Vector<Node> children);

  // Takes out the first occurrence, if there is one, and clears the child's parent in any case.
  void removeChild(Node child);

  // The first child of that name. findChild throws NonexistentException2 when there is none.
  std::optional<Node> tryFindChild(const vel::WideString& name) const;
  Node findChild(const vel::WideString& name) const;
  bool hasChild(const vel::WideString& name) const { return tryFindChild(name).has_value(); }

  // Machine-relative, from the process down.
  vel::QuarnURL getPath() const;
  vel::QuarnURL getPath(const vel::QuarnURL& relative) const;

  // Deletes the children, then this node.
  void deleteTree();

  static void copyFrom(const Node& source, Configuration& destination, Node& target);
};

}  // namespace kq::dorvik::config::qcs
