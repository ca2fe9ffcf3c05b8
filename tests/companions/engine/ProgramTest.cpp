#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sqlite3.h>

#include "companions/engine/Fixture.h"
#include "database/FileFormat.h"
#include "kq/vel/osdep/Daemon.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace kq::test {
namespace {

std::filesystem::path ConfigurationFile() {
  return platform::ToNativePath(database::ConfigurationPath());
}

std::string ContentOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

int64_t QueryInteger(sqlite3* connection, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
  EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW) << sql;
  const int64_t value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return value;
}

// Gives the one page of an index that starting and serving don't read a type that no page has.
void DamageAPageThatNothingReads() {
  const std::filesystem::path path = ConfigurationFile();
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &connection), SQLITE_OK);
  const int64_t page =
      QueryInteger(connection, "SELECT rootpage FROM sqlite_master WHERE name = 'linksByTarget'");
  const int64_t pageSize = QueryInteger(connection, "PRAGMA page_size");
  EXPECT_EQ(QueryInteger(connection, "PRAGMA wal_checkpoint(TRUNCATE)"), 0);
  sqlite3_close(connection);
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp((page - 1) * pageSize);
  file.put('\0');
  ASSERT_TRUE(file.flush());
}

class EngineProgram : public EngineTest {
 protected:
  static void expectRefusal(const std::string& reason) {
    ChildProcess engine(Engine::program());
    const std::string line = engine.readLine().value_or("");
    EXPECT_NE(line.find(reason), std::string::npos) << line;
    EXPECT_EQ(engine.readLine(), std::nullopt);
    EXPECT_EQ(engine.wait(), 1);
  }

  // The lines that the program prints for these arguments, then its exit status.
  static std::string transcript(const Arguments& arguments) {
    ChildProcess engine(Engine::program(), arguments);
    std::string lines;
    while (const auto line = engine.readLine()) lines += *line + '\n';
    return lines + std::to_string(engine.wait().value_or(-1));
  }

  std::string at(const std::string& address) const {
    return address + ':' + std::to_string(engine_.port());
  }
};

TEST_F(EngineProgram, ListensOnLoopbackAndWhereItIsTold) {
  EXPECT_EQ(engine_.line(), "hoskel-engine listens on " + at("127.0.0.1"));
  EXPECT_THROW(connect("127.0.0.1", "127.0.0.2"), std::system_error);

  SetEnvironment("HOSKEL_LISTEN", "127.0.0.2");
  engine_.restart();
  EXPECT_EQ(engine_.line(),
            "hoskel-engine listens on " + at("127.0.0.2") + " and " + at("127.0.0.1"));
  connect("127.0.0.1", "127.0.0.2");
  connect();
}

// Killed, or stopped cleanly by SIGTERM or by Ctrl+C.
TEST_F(EngineProgram, GetsItsPortBackAtOnceAndStartsWithoutValues) {
  const std::function<void()> endings[] = {
      [&] { engine_.kill(); },
      [&] { engine_.stop(); },
      [&] {
        engine_.process().interrupt();
        EXPECT_EQ(engine_.process().wait(), 0) << "the engine's exit status";
      },
  };
  for (const auto& end : endings) {
    Client writer = writerOf(kLevel);
    writer.write(1, 8);
    writer.awaitWrites(1);
    EXPECT_TRUE(vel::osdep::Daemon::isRunning(u"KQDorvikService"));
    end();
    EXPECT_FALSE(vel::osdep::Daemon::isRunning(u"KQDorvikService"));

    engine_.start();
    EXPECT_TRUE(writer.isDismissed());
    Client subscriber = connect();
    subscriber.subscribe(1, kLevel);
    EXPECT_HEARS(subscriber, "1 = 7", "1 open");
  }
}

TEST_F(EngineProgram, ListsItsSettingsAndTouchesNothingWhenAskedForHelp) {
  const TempFolder folder;
  const std::filesystem::path home = folder.native() / "home";
  SetEnvironment("HOSKEL_HOME", home.string());
  const std::string usage = transcript({"-help"});
  EXPECT_TRUE(usage.starts_with("Usage: hoskel-engine [-console | -help | -version]\n")) << usage;
  for (const char* setting : {"\nHOSKEL_HOME", "\nHOSKEL_PORT", "\nHOSKEL_LISTEN"})
    EXPECT_NE(usage.find(setting), std::string::npos) << setting;
  EXPECT_TRUE(usage.ends_with("\n0")) << usage;
  EXPECT_FALSE(std::filesystem::exists(home));
}

TEST_F(EngineProgram, SaysHowToRunInAConsoleWhenNoServiceManagerStartedIt) {
  engine_.stop();
  for (const char* argument : {"--help", "stray"}) {
    EXPECT_EQ(transcript({argument}),
              "Only the service manager can start it as a service. Without arguments, or with "
              "-console, it runs in this console.\nFailed to start the service\n1");
  }
}

// The folder is the machine's on Linux, where it also holds the mutex that keeps a second out.
TEST_F(EngineProgram, NamesTheMachinesFolderWhenItCannotRunThere) {
  std::string refusal = "Attempted to start multiple instances of the service\n";
  if (!IsWindows())
    refusal +=
        "It runs already on the machine in " + std::string(std::getenv("HOSKEL_HOME")) + '\n';
  EXPECT_EQ(transcript({"-console"}), refusal + "1");

  if (IsWindows()) return;
  SetEnvironment("HOSKEL_HOME", "/proc/nope");
  EXPECT_EQ(transcript({"-console"}), "The folder /proc/nope can't hold this machine's state\n1");
}

TEST_F(EngineProgram, SaysInOneLineWhyItCannotStart) {
  engine_.stop();

  // Not even with a listener that is willing to share.
  asio::io_context context;
  const asio::ip::tcp::acceptor squatter(context,
                                         {asio::ip::address_v4::loopback(), engine_.port()}, true);
  expectRefusal("hoskel-engine can't start: " + at("127.0.0.1"));

  SetEnvironment("HOSKEL_PORT", "70000");
  expectRefusal("HOSKEL_PORT");
  SetEnvironment("HOSKEL_LISTEN", "nowhere");
  expectRefusal("HOSKEL_LISTEN");
}

TEST_F(EngineProgram, RefusesADamagedConfigurationAndNamesIt) {
  engine_.stop();
  DamageAPageThatNothingReads();
  const std::string damaged = ContentOf(ConfigurationFile());
  expectRefusal("configuration.db: the configuration is damaged: Page ");
  EXPECT_TRUE(ContentOf(ConfigurationFile()) == damaged);
}

}  // namespace
}  // namespace kq::test
