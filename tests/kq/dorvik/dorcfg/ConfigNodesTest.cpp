#include "kq/dorvik/dorcfg/Fixture.h"

namespace kq::dorvik::dorcfg {
namespace {

// P holds the folder F, with the variables M2 and M3, and then the variable M1.
class ConfigNodes : public ConfigTest {
 protected:
  ConfigNodes() {
    config->newFolder(u"F", At("P"));
    addMonad("P.F", u"M2");
    addMonad("P.F", u"M3");
    addMonad("P", u"M1");
  }
};

TEST_F(ConfigNodes, ListsChildrenInStoredOrderWithTheirKinds) {
  addProcess(u"A");
  addMonad("P", u"a\\b");
  Vector<QuarnURL> children;
  Vector<NodeKind> kinds;

  config->getChildren(QuarnURL(), children, kinds);
  EXPECT_EQ(Paths(children, QuarnURL::Kind::Relative), (Names{"P", "A"}));
  EXPECT_EQ(kinds, (Vector<NodeKind>{NodeKind::Process, NodeKind::Process}));

  config->getChildren(QuarnURL(u"p"), children, kinds);
  EXPECT_EQ(kinds, (Vector<NodeKind>{NodeKind::Folder, NodeKind::Monad, NodeKind::Monad}));
  EXPECT_EQ(children.at(2).getString().view(), u"'a\\b'");
}

TEST_F(ConfigNodes, EveryNameIsListedAsItWasGiven) {
  const Names names{"a b", "a.b", "it's", "'x'", "..", "a/b", "a\tb"};
  config->newFolder(u"Odd", At("P"));
  for (const std::string& name : names) addMonad("P.Odd", WideString(name.c_str()));
  EXPECT_EQ(childrenOf("P.Odd"), names);
}

TEST_F(ConfigNodes, TellsTheKindOfOneNode) {
  EXPECT_EQ(extension.findNodeKind(At("p")), NodeKind::Process);
  EXPECT_EQ(extension.findNodeKind(At("P.f")), NodeKind::Folder);
  EXPECT_EQ(extension.findNodeKind(At("P.F.m2")), NodeKind::Monad);
  for (const char* path : {"", "Q", "P.M2", "P.M1.x"})
    EXPECT_EQ(extension.findNodeKind(At(path)), std::nullopt) << path;
}

TEST_F(ConfigNodes, ANodeIsDescribedWithAnIdThatItsSuccessorLacks) {
  config->setACL(At("P.M1"), OnlyHost(u"rig"));
  const NodeDescription variable = extension.describeNode(At("P.M1")).value();
  EXPECT_EQ(variable.monadClass, u"Tag");
  EXPECT_EQ(variable.acl, OnlyHost(u"rig"));

  config->moveNode(At("P.M1"), At("P.F.Moved"));
  EXPECT_FALSE(extension.describeNode(At("P.M1")));
  EXPECT_EQ(extension.describeNode(At("P.F.Moved")).value().id, variable.id);

  config->newFolder(u"Moved", At("P.F"));
  const NodeDescription folder = extension.describeNode(At("P.F.Moved")).value();
  EXPECT_EQ(folder.kind, NodeKind::Folder);
  EXPECT_NE(folder.id, variable.id);
}

TEST_F(ConfigNodes, EnumeratesLastChildFirstAfterWhatTheListHeld) {
  Vector<QuarnURL> nodes{At("Old")};
  config->EnumerateNodes(At("p"), nodes);
  EXPECT_EQ(Paths(nodes), (Names{"Old", "P.M1", "P.F", "P.F.M3", "P.F.M2"}));
}

TEST_F(ConfigNodes, TellsVariablesFromServersEvenBelowAMonad) {
  Vector<QuarnURL> found{At("Old")};
  config->getIOServers(u"P", found);
  EXPECT_TRUE(found.empty());

  addMonad("P", u"S", u"Server");
  addMonad("P", u"Inner", u"TAG");
  config->moveNode(At("P.Inner"), At("P.S.Inner"));
  config->getIOServers(u"P", found);
  EXPECT_EQ(Paths(found), Names{"P.S"});
  config->getTags(u"p", found);
  EXPECT_EQ(Paths(found), (Names{"P.F.M2", "P.F.M3", "P.M1", "P.S.Inner"}));

  found.clear();
  config->EnumerateNodes(At("P"), found);
  EXPECT_EQ(Paths(found), (Names{"P.S", "P.M1", "P.F", "P.F.M3", "P.F.M2"}));
}

TEST_F(ConfigNodes, RenamingKeepsThePlaceAndMovingAppends) {
  config->moveNode(At("P.F"), At("P.G"));
  EXPECT_EQ(childrenOf("P"), (Names{"G", "M1"}));

  addProcess(u"Q");
  addMonad("Q", u"First");
  config->moveNode(At("P.G"), At("Q.H"));
  config->moveNode(At("Q"), At("R"));
  EXPECT_EQ(childrenOf(""), (Names{"P", "R"}));
  EXPECT_EQ(childrenOf("P"), Names{"M1"});
  Vector<QuarnURL> nodes;
  config->EnumerateNodes(At("R.H"), nodes);
  EXPECT_EQ(Paths(nodes), (Names{"R.H.M3", "R.H.M2"}));
  EXPECT_EQ(childrenOf("R"), (Names{"First", "H"}));
}

TEST_F(ConfigNodes, RefusesMovesThatWouldBreakTheTree) {
  config->newFolder(u"Sub", At("P.F"));
  const auto move = [&](const char* from, const char* to) {
    return [=, this] { config->moveNode(At(from), At(to)); };
  };
  expectRefusals({
      {move("P.F", "F"), kInvalidOperation + "Only processes can live under machines."},
      {move("P", "Q.P"), kInvalidOperation + "A process can not be moved under another process."},
      {move("P", "p"), kDuplicate + ": A process with the new name already exists."},
      {move("P.F", "P.F"), kDuplicate + ": A node with the new name already exists."},
      {move("P.M1", "P.F.m2"), kDuplicate + ": A node with the new name already exists."},
      {move("P.F", "p.f.G"), kInvalidOperation + "A node can not be moved below itself."},
      {move("P.F", "P.F.Sub.G"), kInvalidOperation + "A node can not be moved below itself."},
      {move("P.F", "P.Missing.F"), kNonexistent + "Child node"},
      {move("P.F", ""), "Out of range"},
  });
}

TEST_F(ConfigNodes, DeletesEverythingBelowANode) {
  const uint64_t before = objectCount();
  config->newConnection(At("P.M1"), At("P.F.M2"));
  config->deleteNode(At("P.F"));
  EXPECT_EQ(childrenOf("P"), Names{"M1"});
  EXPECT_EQ(objectCount(), before - 3);

  config->deleteNode(At("P"));
  EXPECT_EQ(childrenOf(""), Names{});
  EXPECT_EQ(objectCount(), before - 5);
}

TEST_F(ConfigNodes, AFolderReplacesAVariable) {
  const uint64_t before = objectCount();
  config->newFolder(u"m2", At("P.F"));
  EXPECT_EQ(childrenOf("P.F"), (Names{"M3", "m2"}));
  EXPECT_EQ(extension.findNodeKind(At("P.F.M2")), NodeKind::Folder);
  EXPECT_EQ(objectCount(), before);
}

TEST_F(ConfigNodes, RefusesUnsuitableNamesAndPaths) {
  const std::string noNodePath =
      kInvalidArgument + "Path must be a machine relative URL with at least one component.";
  Vector<QuarnURL> nodes;
  expectRefusals({
      {[&] { config->deleteNode(At("")); }, noNodePath},
      {[&] { config->deleteNode(QuarnURL(u"P")); }, noNodePath},
      {[&] { config->EnumerateNodes(QuarnURL(uR"(\\host\P)"), nodes); }, noNodePath},
      {[&] { config->deleteNode(At("Q")); }, kNonexistent + "Process \"Q\""},
      {[&] { config->newFolder(u"", At("P")); }, kInvalidArgument + "Folder name is empty."},
      {[&] { config->newFolder(u"G", At("")); },
       kInvalidArgument + "parent must be a machine relative url with at least one component."},
      {[&] { config->newFolder(u"G", At("P.M1")); },
       kInvalidArgument + "Parent node must be a folder or process."},
      {[&] { config->newFolder(u"f", At("P")); },
       kDuplicate + ": A folder already exists with this name."},
  });
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
