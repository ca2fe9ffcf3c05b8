#include "engine/catalog/Survey.h"

#include "engine/catalog/Path.h"
#include "interfaces/Browser.h"
#include "interfaces/TagAttributes.h"
#include "network/wire/Codec.h"
#include "quarn/hxstatic/VarDataTexts.h"
#include "security/Principals.h"

namespace kq::engine {
namespace {

using dorvik::dorcfg::NodeDescription;
using dorvik::dorcfg::NodeKind;
using vel::QuarnURL;
using wire::Fault;

Finding WithoutNode(Fault fault, Protection::Pointer protection = nullptr) {
  return {fault, std::move(protection), std::nullopt, Value()};
}

uint16_t BrowseKindOf(const NodeDescription& node) {
  if (node.kind == NodeKind::Process) return BrowseKind::Process;
  if (node.kind == NodeKind::Folder) return BrowseKind::Folder;
  return node.monadClass == tag::kClassName ? BrowseKind::Variable : 0;
}

}  // namespace

Survey::Survey(dorvik::dorcfg::IConfig2& config, Protections& protections)
    : config_(config), extension_(ExtensionOf(config)), protections_(protections) {}

void Survey::answer(Lookup& lookup) {
  try {
    lookup.finding = findVariable(lookup);
  } catch (const vel::Exception&) {
    lookup.finding = WithoutNode(Fault::ConfigurationUnreadable);
  }
}

void Survey::answer(CatalogListing& listing) {
  try {
    list(listing);
  } catch (const vel::Exception&) {
    listing.finding = WithoutNode(Fault::ConfigurationUnreadable);
  }
}

Survey::Node Survey::find(const QuarnURL& path) {
  Node node{WithoutNode(Fault::None)};
  for (const auto* end = path.begin(); end != path.end() && node.finding.fault == Fault::None;) {
    if (++end == path.end()) return findBelow(node, path);
    const QuarnURL parent(path, end);
    std::string key = KeyOf(parent);
    auto known = parents_.find(key);
    if (known == parents_.end())
      known = parents_.emplace(std::move(key), findBelow(node, parent)).first;
    node = known->second;
  }
  return node;
}

Survey::Node Survey::findBelow(const Node& parent, const QuarnURL& path) {
  const bool isProcess = path.size() == 1;
  const std::optional<NodeDescription> node = extension_.describeNode(path);
  if (!node) {
    return {WithoutNode(isProcess ? Fault::ProcessNotRunning : Fault::NoSuchVariable,
                        parent.finding.protection)};
  }
  Protection::Pointer protection = protections_.below(parent.finding.protection, node->acl);
  if (isProcess && !config_.isProcessRunning(path[0].name()))
    return {WithoutNode(Fault::ProcessNotRunning, std::move(protection))};
  return {{Fault::None, std::move(protection), node->id, Value()}, BrowseKindOf(*node)};
}

Finding Survey::findVariable(const Lookup& lookup) {
  const QuarnURL path = ParsePath(lookup.path).value();
  if (path[0].name() == security::kSystemName) return WithoutNode(Fault::None);

  auto [finding, kind] = find(path);
  if (finding.fault != Fault::None) return finding;
  if (kind != BrowseKind::Variable) return WithoutNode(Fault::NoSuchVariable, finding.protection);
  if (finding.id != lookup.knownId) finding.startValue = startValueOf(path);
  return finding;
}

void Survey::list(CatalogListing& listing) {
  const Node parent = find(listing.path);
  if (parent.finding.fault == Fault::None) {
    vel::Vector<QuarnURL> children;
    vel::Vector<NodeKind> kinds;
    config_.getChildren(listing.path, children, kinds);

    for (const QuarnURL& child : children) {
      QuarnURL path = listing.path;
      path.setKind(QuarnURL::Kind::MachineRelative);
      path.appendComponent({u'\\', child[0].name()});
      auto [finding, kind] = findBelow(parent, path);
      if (kind == 0) continue;
      if (kind == BrowseKind::Variable) finding.startValue = startValueOf(path);
      listing.entries.push_back({kind, child[0].name(), KeyOf(path), std::move(finding)});
    }
  }
  listing.finding = parent.finding;
}

Value Survey::startValueOf(const QuarnURL& variable) {
  const VarData attributes = config_.getMonadAttributes(variable);
  const VarData key(tag::kValue);
  if (!attributes.is(VarDataType::Dictionary) || !attributes.contains(key)) return {};

  VarData stored;
  const wire::OutgoingValue value(ToWireTexts(attributes.find(key), stored));
  if (value.isTooLarge()) return {};
  std::vector<uint8_t> bytes(value.size());
  value.encode(bytes);
  return Value(bytes);
}

}  // namespace kq::engine
