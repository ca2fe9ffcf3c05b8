#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kq/vel/osdep/Daemon.h"
#include "kq/vel/osdep/RegKey.h"
#include "platform/Files.h"
#include "support/ChildProcess.h"
#include "support/Printers.h"
#include "support/System.h"
#include "support/Wait.h"

// These run tests/programs/SampleDaemon.cpp, in a console and under the real service manager.
namespace kq::vel::osdep {
namespace {

using platform::ServiceState;
using platform::ServiceStatus;
using test::ChildProcess;
using test::WaitUntil;

constexpr const char16_t* kName = u"HoskelSample";

std::filesystem::path Program() { return test::BuiltProgram("sample daemon"); }

// The program's lines of output, then its exit status.
std::string Command(const test::Arguments& arguments) {
  ChildProcess child(Program(), arguments);
  std::string transcript;
  while (const auto line = child.readLine()) transcript += *line + '\n';
  return transcript + std::to_string(child.wait().value_or(-1));
}

RegKey Record() { return {RegKey::LocalMachine, u"Sample"}; }

// On Linux the instance's mutex lies in the machine's folder, which the message names.
std::string SecondInstance() {
  std::string refusal = "Attempted to start multiple instances of the service\n";
  if (test::IsWindows()) return refusal;
  return refusal + "It runs already on the machine in " + std::getenv("HOSKEL_HOME") + '\n';
}

TEST(DaemonProgram, RunsOnceInAConsoleAndStopsCleanlyWhenAsked) {
  for (const auto ask : {&ChildProcess::interrupt, &ChildProcess::terminate}) {
    ChildProcess daemon(Program());
    ASSERT_EQ(daemon.readLine(), "running");
    EXPECT_TRUE(Daemon::isRunning(kName));
    EXPECT_EQ(Command({"-console"}), SecondInstance() + "1");

    (daemon.*ask)();
    EXPECT_EQ(daemon.wait(), 0);
    EXPECT_EQ(Record().getDWORD(u"StoppedCleanly"), 1u);
    EXPECT_FALSE(Daemon::isRunning(kName));
  }
}

TEST(DaemonProgram, TellsItsVersionAndCannotBeAServiceWithoutTheManager) {
  const std::string version = Command({"-version"});
  EXPECT_TRUE(version.starts_with("sample daemon (Sample service) 1.0\n\n")) << version;
  EXPECT_TRUE(version.ends_with("\n0")) << version;
  EXPECT_EQ(Command({"stray"}),
            "Only the service manager can start it as a service. Without arguments, or with "
            "-console, it runs in this console.\nFailed to start the service\n1");
}

class DaemonService : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Command({"-install", "-manual"}), "Successfully installed Sample service\n0");
  }

  void TearDown() override {
    Command({"-remove"});
    EXPECT_TRUE(WaitUntil([] { return Daemon::isNotRunning(kName) && !status(); }));
  }

  // Nothing when the service isn't installed.
  static std::optional<ServiceStatus> status() {
    using Handle = std::unique_ptr<platform::ServiceObject, decltype(&platform::CloseService)>;
    const Handle manager(platform::OpenServiceManager(platform::kManagerConnect),
                         platform::CloseService);
    const Handle service(
        platform::OpenNamedService(manager.get(), "hoskelsample", platform::kServiceQueryStatus),
        platform::CloseService);
    return service ? platform::QueryServiceState(service.get()) : std::nullopt;
  }

  static bool reaches(ServiceState state) {
    return WaitUntil([&] { return status().value().state == state; });
  }
};

TEST_F(DaemonService, IsInstalledOnceWithItsPathInQuotes) {
  {
    const RegKey key(RegKey::LocalMachine, kName, true, false,
                     u"SYSTEM\\CurrentControlSet\\Services\\");
    const WideString path(platform::FromNativePath(Program().string()));
    EXPECT_EQ(key.getString(u"ImagePath"), u"\"" + path + u"\"");
    EXPECT_EQ(key.getString(u"DisplayName"), u"Sample service");
    EXPECT_EQ(key.getString(u"Description"), u"For tests.");
    EXPECT_EQ(key.getDWORD(u"Start"), 3u);
  }
  EXPECT_EQ(Command({"-install", "-auto"}),
            "Could not install Sample service\nFailed to start the service\n1");

  EXPECT_EQ(Command({"-remove"}), "Successfully removed Sample service\n0");
  EXPECT_TRUE(WaitUntil([] { return !status(); }));
  EXPECT_EQ(Command({"-remove"}), "Could not remove Sample service\n0");
  EXPECT_EQ(Command({"-start"}), "0");
}

TEST_F(DaemonService, StartsWithItsParametersAndStopsCleanly) {
  EXPECT_EQ(Command({"-start", "two words", "100%"}), "0");
  ASSERT_TRUE(reaches(ServiceState::Running));
  EXPECT_EQ(status()->acceptedControls, 5u);
  EXPECT_TRUE(Daemon::isRunning(kName));
  EXPECT_EQ(Command({"-start", "again"}), "0");

  EXPECT_EQ(Command({"-stop"}), "0");
  ASSERT_TRUE(reaches(ServiceState::Stopped));
  EXPECT_EQ(status()->exitCode, 0u);
  EXPECT_FALSE(Daemon::isRunning(kName));
  EXPECT_EQ(Record().getString(u"Arguments"), u"two words|100%|");
  EXPECT_EQ(Record().getDWORD(u"StoppedCleanly"), 1u);
}

TEST_F(DaemonService, IsStoppedByItsRemoval) {
  Daemon::startService(kName, 0, nullptr);
  ASSERT_TRUE(reaches(ServiceState::Running));
  EXPECT_EQ(Command({"-quiet", "-remove"}), "0");
  ASSERT_TRUE(WaitUntil([] { return Daemon::isNotRunning(kName); }));
  EXPECT_EQ(Record().getDWORD(u"StoppedCleanly"), 1u);
}

TEST_F(DaemonService, ReportsItsExitCodeAndCanBeStartedAgain) {
  Command({"-start", "fail"});
  ASSERT_TRUE(reaches(ServiceState::Stopped));
  EXPECT_EQ(status()->exitCode, 1066u);
  EXPECT_EQ(status()->specificExitCode, 7u);

  Command({"-start"});
  EXPECT_TRUE(reaches(ServiceState::Running));
}

TEST_F(DaemonService, FailsWhileAnInstanceRunsInAConsole) {
  ChildProcess console(Program());
  ASSERT_EQ(console.readLine(), "running");
  Command({"-start"});
  ASSERT_TRUE(reaches(ServiceState::Stopped));
  EXPECT_EQ(status()->exitCode, 1066u);
}

}  // namespace
}  // namespace kq::vel::osdep
