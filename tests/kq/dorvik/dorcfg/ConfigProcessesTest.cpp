#include "kq/dorvik/dorcfg/Fixture.h"

namespace kq::dorvik::dorcfg {
namespace {

using ConfigProcesses = ConfigTest;

TEST_F(ConfigProcesses, StoresEveryProperty) {
  const DatabaseLocation a{u"alpha", u"First", u"C:\\a"};
  const DatabaseLocation b{u"beta", u"Second", u"C:\\b"};
  config->newProcess2(u"Q", true, false, a, true, b, vel::AbsTime(86400.25), 7, VarData("x"),
                      false);

  EXPECT_TRUE(config->isProcessRunning(u"q"));
  EXPECT_FALSE(config->getProcessFlagA(u"Q"));
  EXPECT_TRUE(config->getProcessFlagB(u"Q"));
  EXPECT_EQ(config->getProcessDatabaseA(u"Q"), a);
  EXPECT_EQ(config->getProcessDatabaseB(u"Q"), b);
  EXPECT_EQ(config->getProcessDatabaseURLA(u"Q").getString(), uR"(\\alpha\First)");
  EXPECT_EQ(config->getProcessDatabaseURLB(u"Q").getString(), uR"(\\beta\Second)");
  EXPECT_EQ(config->getProcessTime(u"Q"), vel::AbsTime(86400.25));
  EXPECT_EQ(config->getProcessOption(u"Q"), 7U);
  EXPECT_EQ(database.root.findProcess(u"Q").getAttributes(), VarData("x"));
  EXPECT_EQ(database.root.findProcess(u"Q").getDatabaseProduct(), u"Ostrel 5");
}

TEST_F(ConfigProcesses, EachSetterChangesItsOwnProperty) {
  const auto flags = [&] {
    return std::array{config->isProcessRunning(u"P"), config->getProcessFlagA(u"P"),
                      config->getProcessFlagB(u"P")};
  };
  config->setProcessRunning(u"P", true);
  EXPECT_EQ(flags(), (std::array{true, false, false}));
  config->setProcessFlagA(u"P", true);
  EXPECT_EQ(flags(), (std::array{true, true, false}));
  config->setProcessFlagB(u"P", true);
  config->setProcessRunning(u"P", false);
  EXPECT_EQ(flags(), (std::array{false, true, true}));

  config->setProcessOption(u"P", 0xFFFFFFFF);
  EXPECT_EQ(config->getProcessOption(u"P"), 0xFFFFFFFF);

  const DatabaseLocation withoutMachine{u"", u"Name", u"Folder"};
  config->setProcessDatabases(u"P", withoutMachine);
  EXPECT_EQ(config->getProcessDatabaseA(u"P"), withoutMachine);
  EXPECT_EQ(config->getProcessDatabaseB(u"P"), withoutMachine);
  EXPECT_TRUE(config->getProcessDatabaseURLA(u"P").empty());
}

TEST_F(ConfigProcesses, OverwritingKeepsNamePlaceAndChildren) {
  addMonad("P", u"V");
  addProcess(u"A");
  config->newProcess(u"p", true, false, {}, false, {}, {}, 0, true);

  Vector<WideString> names{u"Old"};
  config->getProcesses(names);
  ASSERT_EQ(names, (Vector<WideString>{u"P", u"A"}));
  EXPECT_EQ(names[0].view(), u"P");
  EXPECT_TRUE(config->isProcessRunning(u"P"));
  EXPECT_EQ(childrenOf("P"), Names{"V"});
}

TEST_F(ConfigProcesses, OnlyTheSystemMayTakeAReservedName) {
  for (const WideString name :
       {u"system", u"Gx", u"yb", u"__hidden_kq_fake_process__", u"KQ_", u"kq_trvx", u"KQ_TRVXY1"}) {
    expectRefusals(
        {{[&] { addProcess(name); },
          kInvalidArgument + "Process name can not be set to a reserved process name."}});
    EXPECT_FALSE(config->processExists(name));
    config->newReservedProcess(name, false, false, {}, false, {}, {}, 0, {}, false);
    EXPECT_TRUE(config->processExists(name));
  }
  for (const WideString name : {u"kq_trvx_", u"KQ_TRVX_1", u"KQ", u"MyKQ_", u"GX1", u"Systems"})
    EXPECT_NO_THROW(addProcess(name)) << testing::PrintToString(name);
}

TEST_F(ConfigProcesses, ChangesNothingWhenRefused) {
  const std::string invalid = kInvalidArgument + "Process name is empty or invalid.";
  expectRefusals({
      {[&] { addProcess(u""); }, invalid},
      {[&] { addProcess(u"a\\b"); }, invalid},
      {[&] { addProcess(u"a/b"); }, invalid},
      {[&] { addProcess(u"p"); }, kDuplicate},
      {[&] { config->setProcessRunning(u"X", true); }, kNonexistent + "Process \"X\""},
      {[&] { config->isProcessRunning(u"X"); }, kNonexistent + "Process \"X\""},
  });
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
