#include "kq/dorvik/config/qcs/Node.h"

#include <algorithm>
#include <vector>

namespace kq::dorvik::config::qcs {
namespace {

constexpr NamedList kChildList{schema::Node::kChildren, schema::Node::kClass, schema::Node::kName};

}  // namespace

void Node::addChild(Node child) {
  AppendElement(*this, kChildList, child);
  child.setParent(*this);
}

void Node::addChildren(vel::Vector<Node> children) {
  AppendElements(*this, kChildList, InterfacesOf(children));
  for (Node& child : children) child.setParent(*this);
}

void Node::removeChild(Node child) {
  RemoveElement(*this, kChildList, child);
  child.clearParent();
}

std::optional<Node> Node::tryFindChild(const vel::WideString& name) const {
  return std::optional<Node>(FindElement(*this, kChildList, name));
}

Node Node::findChild(const vel::WideString& name) const {
  if (const auto child = tryFindChild(name)) return *child;
  throw WithLocation(vel::NonexistentException2("Child node"));
}

vel::QuarnURL Node::getPath() const {
  std::vector<Object> line{*this};
  while (const auto parent = FindReference(line.back(), Id::kParent)) {
    if (std::ranges::find(line, *parent) != line.end())
      throw WithLocation(QCSException("A node is its own ancestor", hresult::kDatabaseDamaged));
    line.push_back(*parent);
  }
  std::ranges::reverse(line);

  vel::QuarnURL path;
  path.setKind(vel::QuarnURL::Kind::MachineRelative);
  for (const Object& node : line)
    path.appendComponent(vel::QuarnURL::Component(u'\\', GetString(node, Id::kName)));
  return path;
}

vel::QuarnURL Node::getPath(const vel::QuarnURL& relative) const {
  vel::QuarnURL path = getPath();
  path.appendRelative(relative, u'\\');
  return path;
}

void Node::deleteTree() {
  DeleteObjects(getChildren());
  remove();
}

void Node::copyFrom(const Node& source, Configuration& destination, Node& target) {
  target.refreshID();
  target.setName(source.getName());
  target.setText06(source.getText06());
  vel::Vector<Node> children = CopyObjects(source.getChildren(), destination);
  for (Node& child : children) child.setParent(target);
  target.setChildren(children);
  target.setACL(source.getACL());
}

}  // namespace kq::dorvik::config::qcs
