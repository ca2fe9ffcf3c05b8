/*
 * Tests the tree of nodes in the configuration database: child lists, lookup by name and path, and
 * the search for tags. Every test runs on a new machine with a shared lock held by the fixture.
 * The tests of children run twice, once on a process and once on a plain object wrapped around it,
 * and expect the same results from both.
 */
#include "kq/dorvik/config/qcs/Fixture.h"
#include "kq/dorvik/config/qcs/PlainObject.h"

namespace kq::dorvik::config::qcs {
namespace {

// The index and the plain walk have to agree in everything.
class Children : public BehindTheGate, public testing::WithParamInterface<bool> {
 protected:
  Node newParent() {
    Process process = addProcess(u"P");
    if (GetParam()) return process;
    // The wrapper exposes the same process as another object, so the node has to walk the children
    // instead of using the index.
    return Node(MakeComObject<test::PlainObject>(process.getInterface()).get());
  }

  // Initialised after the base classes, whose connection and lock newParent() needs.
  Node parent = newParent();
};

INSTANTIATE_TEST_SUITE_P(, Children, testing::Bool(),
                         [](const auto& each) { return each.param ? "Indexed" : "Walked"; });

TEST_P(Children, KeepTheirOrderAndLoseOnlyTheFirstOccurrence) {
  const auto z = add<Monad>(parent, u"z");
  const auto a = add<Folder>(parent, u"a");
  Folder m = Folder::create(configuration);
  m.setName(u"m");
  // Adds z a second time, because a parent may list the same child more than once.
  parent.addChildren({z, m});
  EXPECT_EQ(NamesOf(parent.getChildren()), (Names{"z", "a", "z", "m"}));
  EXPECT_EQ(m.getParent(), parent);

  // Takes away the first z only: z, a, z, m becomes a, z, m.
  parent.removeChild(z);
  parent.removeChild(m);
  add<Monad>(parent, u"b");
  EXPECT_EQ(NamesOf(parent.getChildren()), (Names{"a", "z", "b"}));
  EXPECT_THROW(m.getParent(), vel::NotFound);

  const auto grandchild = add<Monad>(a, u"z");
  // The grandchild is not in this parent's list, which stays as it is, yet the grandchild still
  // loses its own parent.
  parent.removeChild(grandchild);
  EXPECT_EQ(NamesOf(parent.getChildren()), (Names{"a", "z", "b"}));
  EXPECT_THROW(grandchild.getParent(), vel::NotFound);
}

TEST_P(Children, AreFoundByTheirPresentNameInAnyCase) {
  auto first = add<Monad>(parent, u"Größe Ж");
  const auto second = add<Folder>(parent, u"größe ж");
  add<Monad>(second, u"deeper");
  EXPECT_EQ(parent.findChild(u"GRÖßE ж"), first);

  // A rename must reach the index at once: the old name now leads to the second child, which the
  // first had hidden.
  first.setName(u"Renamed");
  EXPECT_EQ(parent.findChild(u"GRÖßE ж"), second);
  EXPECT_EQ(parent.findChild(u"renamed"), first);

  // Neither a shorter nor a longer name matches, and neither does the parent itself or a node one
  // level deeper.
  for (const char16_t* name : {u"", u"Rename", u"Renamed2", u"deeper", u"P", u"%"})
    EXPECT_FALSE(parent.hasChild(name));
  EXPECT_EQ(MessageOf<vel::NonexistentException>([&] { parent.findChild(u"x"); }),
            "The object does not exist: Child node");

  DeleteObject(first);
  EXPECT_FALSE(parent.hasChild(u"renamed"));
}

using Lookups = BehindTheGate;

TEST_F(Lookups, PathsLeadToNodesAndBack) {
  const Process process = addProcess(u"P");
  // Its name differs only in case, so the lookups below must settle on the process that was added
  // first.
  addProcess(u"p");
  const auto monad = add<Monad>(add<Folder>(process, u"F.1"), u"M");

  EXPECT_EQ(process.getPath().getString().view(), u"\\\\.\\P");
  // A name with a dot is quoted in the path, which keeps the dot part of the name.
  EXPECT_EQ(monad.getPath().getString().view(), u"\\\\.\\P\\'F.1'\\M");
  EXPECT_EQ(monad.getPath(QuarnURL(u"a.b")).getString().view(), u"\\\\.\\P\\'F.1'\\M\\a.b");
  EXPECT_EQ(root.findNode(QuarnURL(u"\\\\.\\p")), process);
  EXPECT_EQ(root.findNode(QuarnURL(u"p\\'f.1'\\m")), monad);

  EXPECT_TRUE(root.hasNode(monad.getPath()));
  for (const char16_t* path : {u"Q", u"P\\M", u"P\\x\\M", u"P\\'F.1'\\M\\a"})
    EXPECT_FALSE(root.hasNode(QuarnURL(path)));
  EXPECT_THROW(root.hasNode(QuarnURL(u"..\\P")), vel::SyntaxError);
  EXPECT_THROW(root.findNode(QuarnURL()), vel::OutOfRange);
}

TEST_F(Lookups, ACycleOfParentsIsAnErrorAndNoHang) {
  Process process = addProcess(u"P");
  const auto folder = add<Folder>(process, u"F");
  // P and F are now each other's parent, so a walk up to the root would never end without a check.
  process.setParent(folder);
  EXPECT_EQ(ResultOf([&] { folder.getPath(); }), hresult::kDatabaseDamaged);
}

TEST_F(Lookups, WhatLeavesTheRootsListsIsMissedByNameButStillExists) {
  const Process process = addProcess(u"Rig");
  const Project project = root.findProject(u"DEFAULT");
  root.removeProcess(process);
  root.removeProject(project);

  EXPECT_EQ(MessageOf<vel::NonexistentException>([&] { root.findProcess(u"Rig"); }),
            "The object does not exist: Process \"Rig\"");
  EXPECT_EQ(MessageOf<vel::NonexistentException>([&] { root.findProject(u"Default"); }),
            "The object does not exist: Project \"Default\"");
  EXPECT_FALSE(root.hasProject(u"Default"));
  // Removal from the list does not delete the object, which can still be reached by its ID.
  EXPECT_EQ(configuration.getObject(process.getID()), process);
}

TEST_F(Lookups, ATagIsSearchedDepthFirstBelowTheScope) {
  const Process stopped = addProcess(u"Stopped");
  add<Monad>(stopped, u"T").setClassName(u"Tag");
  Process running = addProcess(u"Running");
  running.setRunning(true);
  auto server = add<Monad>(running, u"T");
  server.setClassName(u"Server");
  add<Monad>(server, u"t").setClassName(u"TAG");
  add<Monad>(add<Folder>(running, u"F"), u"T").setClassName(u"Tag");

  const auto find = [&](const char16_t* scope, bool includeStopped) {
    return root.findTag(u"T", QuarnURL(scope), includeStopped).getString();
  };
  EXPECT_EQ(find(u"", true), u"\\\\.\\Stopped\\T");
  // Running\T is passed over because its class is Server, but its child t is visited before the
  // sibling F. Names and classes match in any case.
  EXPECT_EQ(find(u"", false), u"\\\\.\\Running\\T\\t");
  EXPECT_EQ(find(u"Running\\F", false), u"\\\\.\\Running\\F\\T");
  // A scope that names a stopped process is searched even though stopped ones are excluded.
  EXPECT_EQ(find(u"Stopped", false), u"\\\\.\\Stopped\\T");
  // The scope itself is no candidate, and this tag has nothing below it.
  EXPECT_EQ(MessageOf<vel::NonexistentException>([&] { find(u"Stopped\\T", true); }),
            "The object does not exist: Tag \"T\"");
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
