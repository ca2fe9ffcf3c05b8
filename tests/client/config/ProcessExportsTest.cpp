#include <atomic>
#include <thread>
#include <vector>

#include "client/CallbackThread.h"
#include "client/config/ConfigAccess.h"
#include "client/config/ConfigHolder.h"
#include "client/config/Fixture.h"
#include "kq/vel/osdep/Daemon.h"
#include "kq/vel/osdep/Folders.h"
#include "kq/vel/osdep/HostName.h"

namespace kq::test {
namespace {

using ProcessExports = ConfigExports;

TEST(ConfigHolder, TriesAgainAfterAFailureAndAfterAFinish) {
  EXPECT_EQ(ListFailure(QRBGetProcesses), QRBErrorUnexpected);
  setup::SetUpMachine();
  EXPECT_EQ(Listed(QRBGetProcesses), Names());
  EXPECT_EQ(QRBNewProcess("plant"), QRBSuccess);
  QRBFinish();
  EXPECT_EQ(Listed(QRBGetProcesses), Names{"plant"});
  QRBFinish();
}

TEST(ConfigHolder, AFinishClosesItOnceItsLastUserHasReturned) {
  setup::SetUpMachine();
  ASSERT_EQ(QRBNewProcess("plant"), QRBSuccess);
  auto inUse = client::GetConfigAccess();
  EXPECT_EQ(client::GetConfigAccess(), inUse);
  QRBFinish();
  EXPECT_TRUE(inUse->processExists("plant"));
  EXPECT_EQ(inUse.use_count(), 1);
}

TEST(ConfigHolder, ExportsSucceedWhileOtherThreadsFinish) {
  setup::SetUpMachine();
  ASSERT_EQ(QRBNewProcess("plant"), QRBSuccess);
  std::atomic<int> busy = 3;
  std::vector<std::jthread> users(3);
  for (std::jthread& user : users) {
    user = std::jthread([&] {
      for (int round = 0; round < 40; ++round) EXPECT_EQ(Answer(QRBProcessExists, "plant"), 1);
      --busy;
    });
  }
  for (; busy != 0; std::this_thread::yield()) QRBFinish();
  QRBFinish();
}

TEST_F(ProcessExports, CreateStartStopAndDelete) {
  ASSERT_EQ(QRBNewProcess("Plant"), QRBSuccess);
  EXPECT_EQ(QRBNewProcess("PLANT"), QRBErrorDuplicate);
  EXPECT_EQ(Listed(QRBGetProcesses), (Names{"P", "Plant"}));
  EXPECT_EQ(Answer(QRBProcessExists, "plant"), 1);

  EXPECT_EQ(Answer(QRBProcessIsRunning, "plant"), 0);
  EXPECT_EQ(QRBStartProcess("plant"), QRBSuccess);
  EXPECT_EQ(Answer(QRBProcessIsRunning, "plant"), 1);
  EXPECT_EQ(QRBStopProcess("plant"), QRBSuccess);
  EXPECT_EQ(Answer(QRBProcessIsRunning, "plant"), 0);

  EXPECT_EQ(QRBDeleteProcess("plant"), QRBSuccess);
  EXPECT_EQ(Answer(QRBProcessExists, "plant"), 0);
  EXPECT_EQ(Answer(QRBProcessIsRunning, "plant"), QRBErrorItemDoesNotExist);
  for (const auto function : {QRBStartProcess, QRBStopProcess, QRBDeleteProcess})
    EXPECT_EQ(function("plant"), QRBErrorItemDoesNotExist);
}

TEST_F(ProcessExports, ANewProcessHasTheDefaultDatabaseTwice) {
  ASSERT_EQ(QRBNewProcess("plant"), QRBSuccess);
  const dorvik::dorcfg::DatabaseLocation expected{
      vel::osdep::GetLocalHostName(false), u"Default_Database",
      vel::osdep::GetPublicAppDataDir() + uR"(\Dorvik\database)"};
  EXPECT_EQ(config->getProcessDatabaseA(u"plant"), expected);
  EXPECT_EQ(config->getProcessDatabaseB(u"plant"), expected);
  EXPECT_FALSE(config->getProcessFlagA(u"plant") || config->getProcessFlagB(u"plant"));
  EXPECT_EQ(config->getProcessTime(u"plant"), vel::AbsTime(0));
  EXPECT_EQ(config->getProcessOption(u"plant"), 0U);
}

TEST_F(ProcessExports, DeletingTakesTheNameAsItStands) {
  addMonad("P", u"b");
  for (const char* name : {"P.b", "'P'", "P.", "..", "it's"}) {
    EXPECT_EQ(QRBDeleteProcess(name), QRBErrorItemDoesNotExist) << name;
    EXPECT_EQ(QRBNewProcess(name), QRBSuccess) << name;
    EXPECT_EQ(QRBDeleteProcess(name), QRBSuccess) << name;
    EXPECT_EQ(Listed(QRBGetProcesses), Names{"P"}) << name;
    EXPECT_EQ(childrenOf("P"), Names{"b"}) << name;
  }
}

TEST_F(ProcessExports, RefuseReservedNamesOfTheConfigurationAndWorkInACallback) {
  const client::CallbackScope callback;
  EXPECT_EQ(QRBNewProcess("KQ_plant"), QRBErrorInvalidProcessName);
  EXPECT_EQ(QRBNewProcess("KQ_TRVX_plant"), QRBSuccess);
}

// Without a configuration, so anything that got past the checks would be QRBErrorUnexpected.
TEST(ProcessChecks, ComeBeforeTheConfigurationIsOpened) {
  for (const char* name : {static_cast<const char*>(nullptr), "", "SYSTEM", "a\\b", "a/b"}) {
    for (const auto function : {QRBNewProcess, QRBDeleteProcess, QRBStartProcess, QRBStopProcess})
      EXPECT_EQ(function(name), QRBErrorInvalidProcessName);
    for (const auto function : {QRBProcessExists, QRBProcessIsRunning}) {
      EXPECT_EQ(Answer(function, name), QRBErrorInvalidProcessName);
      EXPECT_EQ(function(name, nullptr), QRBErrorInvalidArgument);
    }
  }
  EXPECT_EQ(QRBGetProcesses(nullptr, nullptr), QRBErrorInvalidArgument);
}

TEST(VariableEngine, RunsWhileItsServiceExists) {
  struct Engine : vel::osdep::Daemon {
    using Daemon::Daemon;
    int32_t run(void*) override { return 0; }
  };
  EXPECT_EQ(QRBVariableEngineIsRunning(nullptr), QRBErrorInvalidArgument);
  {
    const char* const arguments[] = {"engine"};
    const Engine engine(u"KQDorvikService", u"", u"", u"", 1, arguments);
    EXPECT_EQ(Answer(QRBVariableEngineIsRunning), 1);
  }
  EXPECT_EQ(Answer(QRBVariableEngineIsRunning), 0);
}

}  // namespace
}  // namespace kq::test
