#include "kq/vel/osdep/Daemon.h"

#include <functional>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Registry.h"
#include "support/System.h"

namespace kq::vel::osdep {
namespace {

using CommandLine = std::vector<const char*>;
using Messages = std::vector<std::string>;
using Mode = Daemon::Mode;
using State = Daemon::State;

constexpr const char16_t* kName = u"HoskelScripted";

class ScriptedDaemon : public Daemon {
 public:
  explicit ScriptedDaemon(const CommandLine& line, const WideString& dependencies = u"")
      : Daemon(kName, u"Script", dependencies, u"", uint32_t(line.size()), line.data()) {}

  using Daemon::arguments;

  void onStart(void* argument) override { startedWith = argument; }
  int32_t run(void* argument) override { return argument == startedWith ? work() : -1; }
  void display(const AnsiString& text) override { messages.emplace_back(text.view()); }

  std::function<int32_t()> work = [] { return 42; };
  void* startedWith = nullptr;
  Messages messages;
};

const CommandLine kNoArguments = {"program"};

bool IsInstanceMutexFree() {
  return std::async(std::launch::async, [] { return Mutex(kName).tryLock(); }).get();
}

TEST(Daemon, TheCommandLineChoosesTheMode) {
  const struct {
    CommandLine line;
    Mode mode;
    bool quiet;
  } cases[] = {
      {{}, Mode::Console, false},
      {{"program"}, Mode::Console, false},
      {{"program", "console", "-unknown"}, Mode::Service, false},
      {{"program", "-QUIET"}, Mode::Service, true},
      {{"program", "-Console"}, Mode::Console, false},
      {{"-win95", "x"}, Mode::Console, false},
      {{"program", "-install", "-AUTO", "-quiet"}, Mode::Install, true},
      {{"program", "-stop", "-remove"}, Mode::Remove, false},
      {{"program", "-stop"}, Mode::Stop, false},
      {{"program", "-endtask"}, Mode::Stop, false},
      {{"program", "-start"}, Mode::Start, false},
      {{"program", "-start", "-quiet"}, Mode::Start, false},
      {{"program", "-start", "-stop", "-quiet"}, Mode::Start, true},
  };
  for (const auto& [line, mode, quiet] : cases) {
    SCOPED_TRACE(testing::PrintToString(line));
    ScriptedDaemon daemon(line);
    daemon.parseCommandLine();
    daemon.showMessage(u"text");
    EXPECT_EQ(daemon.mode(), mode);
    EXPECT_EQ(daemon.messages.empty(), quiet);
    EXPECT_EQ(daemon.arguments().size(), line.size() - (mode == Mode::Start ? 1 : 0));
  }
}

TEST(Daemon, HelpAndABadInstallShowTheUsageAndRunNothing) {
  const std::string usage =
      std::string("Usage: ") + AnsiString(GetExeBaseName()).c_str() +
      " [-console | -help | -version]\n"
      "-install (-auto | -manual) [-quiet]\t\tInstall the NT service as AUTO-start or "
      "MANUAL-start\n"
      "-remove [-quiet]\t\t\tRemove the service\n"
      "-start [-quiet] <params>\t\tStart the NT service\n"
      "-stop [-quiet]\t\t\tStop the NT service\n"
      "Note: -quiet is an optional argument that suppresses dialog boxes\n\n";
  for (const CommandLine& line : {CommandLine{"p", "-console", "-help"},
                                  {"p", "-?"},
                                  {"p", "-install"},
                                  {"p", "-install", "-quiet", "-auto"}}) {
    ScriptedDaemon daemon(line);
    EXPECT_THROW(daemon.start(nullptr), ServiceFailure);
    EXPECT_EQ(daemon.messages, Messages{usage});
  }
}

TEST(Daemon, HoldsTheInstanceMutexExactlyWhileItRuns) {
  ScriptedDaemon daemon(kNoArguments);
  daemon.work = [] { return IsInstanceMutexFree() ? 0 : 42; };
  EXPECT_EQ(daemon.start(&daemon), 42);
  EXPECT_TRUE(IsInstanceMutexFree());

  daemon.work = []() -> int32_t { throw Timeout(); };
  EXPECT_THROW(daemon.start(nullptr), Timeout);
  EXPECT_TRUE(IsInstanceMutexFree());
  EXPECT_EQ(daemon.messages, Messages{});

  daemon.work = [&]() -> int32_t {
    daemon.setStatus(State::Running);
    throw ServiceFailure();
  };
  EXPECT_THROW(daemon.start(nullptr), ServiceFailure);
  EXPECT_TRUE(IsInstanceMutexFree());
  EXPECT_EQ(daemon.state(), State::Stopped);
  EXPECT_EQ(daemon.messages, Messages{"Failed to start the service"});
}

TEST(Daemon, OnlyTheRegisteredInstanceHearsStopAndShutdownAndEachOnce) {
  using platform::ServiceControl;
  auto owned = std::make_unique<ScriptedDaemon>(kNoArguments);
  Daemon& daemon = *owned;
  Daemon::controlHandler(ServiceControl::Stop);
  Daemon::registerInstance(std::move(owned));

  for (const ServiceControl control : {ServiceControl::Stop, ServiceControl::Shutdown}) {
    daemon.setStatus(State::Running);
    Daemon::controlHandler(ServiceControl::Interrogate);
    EXPECT_FALSE(daemon.waitForStop(1));
    EXPECT_EQ(daemon.state(), State::Running);

    Daemon::controlHandler(control);
    EXPECT_EQ(daemon.state(), State::Stopping);
    EXPECT_TRUE(daemon.waitForStop(0));
    EXPECT_FALSE(daemon.waitForStop(0));
  }
  Daemon::destroyInstance();
  EXPECT_TRUE(Daemon::isNotRunning(kName));
}

TEST(Daemon, InstallsItsDependenciesAsAList) {
  const CommandLine install = {"program", "-install", "-auto"}, remove = {"program", "-remove"};
  // Wine's manager keeps only the first of several, whoever installs them.
  const std::string names = test::IsWindows() ? "First" : std::string("First\0Second", 12);
  ASSERT_EQ(ScriptedDaemon(install, WideString(names)).start(nullptr), 0);

  platform::KeyHandle key = nullptr;
  platform::OpenKey(platform::RootKey(platform::RegistryRoot::LocalMachine),
                    "SYSTEM\\CurrentControlSet\\Services\\HoskelScripted", platform::kKeyQueryValue,
                    key);
  std::string list(64, '?');
  uint32_t type = 0;
  auto size = uint32_t(list.size());
  EXPECT_EQ(platform::QueryValue(key, "DependOnService", type, list.data(), size), 0u);
  EXPECT_EQ(list.substr(0, size), names + '\0' + '\0');
  platform::CloseKey(key);
  ScriptedDaemon(remove).start(nullptr);
}

}  // namespace
}  // namespace kq::vel::osdep
