#include <functional>
#include <thread>

#include "client/config/Fixture.h"

namespace kq::test {
namespace {

using VariableExports = ConfigExports;
using Call = std::function<int64_t(const char* path, const char* name)>;

int64_t NewCollection(const char* path, const char* name) {
  return QRBNewVariableCollection(path, 1, &name, 0, 0);
}
int64_t GetFlag(const char* path, const char* name) {
  return Answer(QRBGetVariableAttribute, path, name, QRBVariableFlag);
}
int64_t SetFlag(const char* path, const char* name) {
  return QRBSetVariableAttribute(path, name, QRBVariableFlag, 1);
}
int64_t VariableExists(const char* path, const char* name) {
  return Answer(QRBVariableExists, path, name);
}
int64_t FolderExists(const char* path, const char* name) {
  return Answer(QRBFolderExists, path, name);
}
int64_t GetVariables(const char* path, const char*) {
  return QRBGetVariables(path, Stale<QRBStringList*>(), Stale<uint32_t*>());
}
int64_t GetFolders(const char* path, const char*) {
  return QRBGetFolders(path, Stale<QRBStringList*>(), Stale<uint32_t*>());
}

TEST_F(VariableExports, CreateListAndDeleteATree) {
  ASSERT_EQ(QRBNewFolder("p", "Hall"), QRBSuccess);
  ASSERT_EQ(QRBNewVariable(R"(p\hall)", "tank.1"), QRBSuccess);
  ASSERT_EQ(QRBNewFolder("p.hall", "it's"), QRBSuccess);
  addMonad("P.Hall", u"plc", u"Server");
  ASSERT_EQ(QRBNewVariable(R"(\\.\p\hall)", "Level"), QRBSuccess);
  ASSERT_EQ(QRBNewVariable(R"(p\hall\'it''s')", "deep"), QRBSuccess);
  EXPECT_EQ(QRBNewVariable(R"(p\hall)", "LEVEL"), QRBErrorDuplicate);
  EXPECT_EQ(QRBNewFolder("p", "HALL"), QRBErrorDuplicate);

  EXPECT_EQ(Listed(QRBGetVariables, "p"), Names());
  EXPECT_EQ(Listed(QRBGetVariables, R"(p\hall)"), (Names{"tank.1", "Level"}));
  EXPECT_EQ(Listed(QRBGetFolders, R"(p\hall)"), Names{"it's"});
  EXPECT_EQ(VariableExists(R"(p\hall)", "tank.1"), 1);
  EXPECT_EQ(VariableExists(R"(p\hall)", "plc"), 0);
  EXPECT_EQ(FolderExists(R"(p\hall)", "it's"), 1);

  EXPECT_EQ(QRBDeleteVariable(R"(p\hall)", "tank.1"), QRBSuccess);
  EXPECT_EQ(QRBDeleteFolder(R"(p\hall)", "it's"), QRBSuccess);
  EXPECT_EQ(childrenOf("P.Hall"), (Names{"plc", "Level"}));
}

TEST_F(VariableExports, NeverTakeOneKindOfNodeForAnother) {
  ASSERT_EQ(QRBNewFolder("P", "folder"), QRBSuccess);
  ASSERT_EQ(QRBNewVariable("P", "variable"), QRBSuccess);
  const uint64_t stamp = extension.getChangeStamp();

  EXPECT_EQ(QRBDeleteVariable("P", "folder"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(QRBDeleteFolder("P", "variable"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(QRBDeleteFolder(R"(\\.\)", "P"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(FolderExists("P", "variable"), 0);
  EXPECT_EQ(VariableExists("P", "folder"), 0);
  EXPECT_EQ(GetFlag("P", "folder"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(SetFlag("P", "folder"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(QRBNewVariable("P", "folder"), QRBErrorDuplicate);
  for (const Call& create : {Call(QRBNewVariable), Call(QRBNewFolder), Call(NewCollection)})
    EXPECT_EQ(create(R"(P\variable)", "child"), QRBErrorInvalidPath);
  EXPECT_EQ(Listed(QRBGetVariables, "P"), Names{"variable"});
  EXPECT_EQ(extension.getChangeStamp(), stamp);
}

TEST_F(VariableExports, ALiteralNameComesBeforeTheUnquotedOne) {
  ASSERT_EQ(QRBNewVariable("P", "x"), QRBSuccess);
  ASSERT_EQ(QRBNewVariable("P", "'x'"), QRBSuccess);
  EXPECT_EQ(Listed(QRBGetVariables, "P"), (Names{"x", "'x'"}));
  EXPECT_EQ(SetFlag("P", "'x'"), QRBSuccess);
  EXPECT_EQ(GetFlag("P", "x"), 0);
  EXPECT_EQ(GetFlag("P", "'x'"), 1);

  EXPECT_EQ(QRBDeleteVariable("P", "'x'"), QRBSuccess);
  EXPECT_EQ(childrenOf("P"), Names{"x"});
  EXPECT_EQ(VariableExists("P", "'x'"), 1);
  EXPECT_EQ(QRBDeleteVariable("P", "'x'"), QRBSuccess);
  EXPECT_EQ(childrenOf("P"), Names());

  // Unquoted, this would be no name at all, and the path that of the parent.
  ASSERT_EQ(QRBNewFolder("P", "hall"), QRBSuccess);
  EXPECT_EQ(QRBDeleteFolder(R"(P\hall)", "''"), QRBErrorItemDoesNotExist);
}

TEST_F(VariableExports, ADeletionNeverHitsTheFolderThatReplacedItsVariable) {
  for (int round = 0; round < 50; ++round) {
    ASSERT_EQ(QRBNewVariable("P", "x"), QRBSuccess);
    std::thread replacer([&] { config->newFolder(u"x", At("P")); });
    QRBDeleteVariable("P", "x");
    replacer.join();
    ASSERT_EQ(QRBDeleteFolder("P", "x"), QRBSuccess);
  }
}

TEST_F(VariableExports, ACollectionIsCreatedWholeOrNotAtAll) {
  ASSERT_EQ(QRBNewVariable("P", "b"), QRBSuccess);
  const char* names[] = {"a", "b", "c.d", "", nullptr};
  EXPECT_EQ(QRBNewVariableCollection("P", 4, names, 0, 0), QRBErrorInvalidNetworkVariableName);
  EXPECT_EQ(QRBNewVariableCollection("P", 1, names + 4, 0, 0), QRBErrorInvalidNetworkVariableName);
  EXPECT_EQ(childrenOf("P"), Names{"b"});

  EXPECT_EQ(QRBNewVariableCollection("P", 3, names, 0, 1), QRBSuccess);
  EXPECT_EQ(Listed(QRBGetVariables, "P"), (Names{"b", "a", "c.d"}));
  EXPECT_EQ(GetFlag("P", "b"), 1);
}

TEST_F(VariableExports, RefuseBadPathsAndNames) {
  struct Case {
    Call call;
    int64_t withoutParent;
    int64_t withoutName;
  };
  const Case cases[] = {
      {QRBNewVariable, QRBErrorItemDoesNotExist, QRBErrorInvalidNetworkVariableName},
      {NewCollection, QRBErrorItemDoesNotExist, QRBErrorInvalidNetworkVariableName},
      {QRBDeleteVariable, QRBErrorItemDoesNotExist, QRBErrorInvalidNetworkVariableName},
      {VariableExists, 0, QRBErrorInvalidNetworkVariableName},
      {GetFlag, QRBErrorItemDoesNotExist, QRBErrorInvalidNetworkVariableName},
      {SetFlag, QRBErrorItemDoesNotExist, QRBErrorInvalidNetworkVariableName},
      {QRBNewFolder, QRBErrorItemDoesNotExist, QRBErrorInvalidFolderName},
      {QRBDeleteFolder, QRBErrorItemDoesNotExist, QRBErrorInvalidFolderName},
      {FolderExists, 0, QRBErrorInvalidFolderName},
      {GetVariables, QRBErrorItemDoesNotExist, 0},
      {GetFolders, QRBErrorItemDoesNotExist, 0},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(&entry - cases);
    for (const char* path : {static_cast<const char*>(nullptr), "", "System", "P..x", "'P"})
      EXPECT_EQ(entry.call(path, "x"), QRBErrorInvalidPath);
    for (const char* path : {R"(\\rig\P)", R"(\P)", R"(..\P)"})
      EXPECT_EQ(entry.call(path, "x"), QRBErrorInvalidArgument) << path;
    for (const char* path : {"Q", R"(P\missing)"})
      EXPECT_EQ(entry.call(path, "x"), entry.withoutParent) << path;
    EXPECT_EQ(entry.call("P", ""), entry.withoutName);
    EXPECT_EQ(entry.call("P", nullptr), entry.withoutName);
  }
  EXPECT_EQ(ListFailure(QRBGetVariables, "Q"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(ListFailure(QRBGetFolders, "Q"), QRBErrorItemDoesNotExist);
}

TEST(VariableChecks, ComeInTheirOrder) {
  EXPECT_EQ(QRBVariableExists("", "", nullptr), QRBErrorInvalidNetworkVariableName);
  EXPECT_EQ(QRBFolderExists("", "", nullptr), QRBErrorInvalidFolderName);
  EXPECT_EQ(QRBVariableExists("", "x", nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBFolderExists("", "x", nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBNewVariable("", ""), QRBErrorInvalidPath);
  EXPECT_EQ(QRBGetFolders("", nullptr, nullptr), QRBErrorInvalidPath);
  EXPECT_EQ(QRBGetFolders("P", nullptr, nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBGetVariables("P", nullptr, nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBGetVariableAttribute("P", "x", QRBVariableFlag, nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBNewVariableCollection("P", 1, nullptr, 0, 0), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBNewVariableCollection("P", 0, Stale<const char**>(), 0, 0), QRBErrorInvalidArgument);
}

}  // namespace
}  // namespace kq::test
