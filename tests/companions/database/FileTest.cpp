#include <filesystem>
#include <fstream>
#include <iterator>

#include <sqlite3.h>

#include "database/FileFormat.h"
#include "kq/dorvik/config/qcs/Fixture.h"
#include "platform/Files.h"
#include "support/ChildProcess.h"
#include "support/System.h"

namespace kq::dorvik::config::qcs {
namespace {

constexpr char kIndexDifferently[] =
    "UPDATE configuration SET collation = x'01';"
    "UPDATE links SET nameKey = x'02' WHERE nameKey IS NOT NULL";

std::string FilePath() { return platform::ToNativePath(database::ConfigurationPath()); }

void Execute(const char* sql) {
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(FilePath().c_str(), &connection), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(connection);
}

// A process tampers with the file only while it has the database closed.
class ConfigurationFile : public NewMachine {
 protected:
  ConfigurationFile() { commitProcess(u"Before"); }

  static void commitProcess(const WideString& name) {
    Client client;
    const SharedLock lock(client.configuration);
    client.addProcess(name);
    client.configuration.commit();
  }

  std::string content() const {
    std::ifstream file(std::filesystem::path(path_), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  void replace(const std::string& bytes) const {
    std::ofstream(std::filesystem::path(path_), std::ios::binary) << bytes;
  }

  // Setting up says why it fails and names the file, which stays as it is.
  void expectRefused(HResult result, std::string_view reason) const {
    const std::string before = content();
    EXPECT_EQ(ResultOf([] { Client(); }), result);
    const std::string message = MessageOf<QCSException>([] { setup::SetUpMachine(); });
    EXPECT_NE(message.find("configuration.db: " + std::string(reason)), std::string::npos)
        << message;
    EXPECT_TRUE(content() == before);
  }

 private:
  std::string path_ = FilePath();
};

TEST_F(ConfigurationFile, ThatIsNewerForeignOrDamagedIsRefusedAndLeftAlone) {
  constexpr size_t kPage = 4096;
  const std::string sound = content();
  Execute("PRAGMA user_version = 2");
  expectRefused(hresult::kDatabaseTooNew, "the file was written by a newer version");

  Execute("PRAGMA user_version = 0; PRAGMA application_id = 0");
  expectRefused(hresult::kDatabaseDamaged, "the file is not a Hoskel configuration");

  replace(std::string(kPage, 'x'));
  expectRefused(hresult::kDatabaseDamaged, "file is not a database");

  replace(sound.substr(0, sound.size() / 2));
  expectRefused(hresult::kDatabaseDamaged, "database disk image is malformed");

  // Here the file opens, and only the objects are gone. No new root may take their place.
  replace(sound.substr(0, 2 * kPage) + std::string(sound.size() - 2 * kPage, '\xFF'));
  expectRefused(hresult::kDatabaseDamaged, "database disk image is malformed");

  // Nor into a file that is cut to nothing, or that holds another program's empty database.
  replace("");
  expectRefused(hresult::kDatabaseDamaged, "the file is empty");
  Execute("CREATE TABLE other (x); DROP TABLE other");
  expectRefused(hresult::kDatabaseDamaged, "the file is not a Hoskel configuration");
}

TEST_F(ConfigurationFile, ThatIsReadOnlyCanStillBeRead) {
  // Permissions don't bind an administrator, but SQLite's own mark in the header does.
  constexpr size_t kWriteVersionOffset = 18;
  std::string bytes = content();
  bytes[kWriteVersionOffset] = 3;
  replace(bytes);

  EXPECT_EQ(ResultOf([] { commitProcess(u"After"); }), hresult::kDatabaseReadOnly);
  EXPECT_NO_THROW(setup::SetUpMachine());
  EXPECT_EQ(NamesOf(Client().root.getProcesses()), Names{"Before"});
  EXPECT_TRUE(content() == bytes);
}

TEST_F(ConfigurationFile, OnAFullDiskFailsTheCommitAndWorksAgainWithRoom) {
  Client client;
  if (!test::LimitFileSize(100'000)) GTEST_SKIP() << "The size of files can't be limited.";
  const std::string message =
      MessageOf<QCSException>([] { commitProcess(WideString(100'000, u'x')); });
  test::LimitFileSize(std::nullopt);
  EXPECT_NE(message.find("IqcsStorage::Commit Source:qcs Description:"), std::string::npos)
      << message;

  commitProcess(u"After");
  EXPECT_EQ(NamesOf(client.root.getProcesses()), (Names{"Before", "After"}));
}

TEST_F(ConfigurationFile, NeverGetsTheRestOfATransactionWhoseFailureWasIgnored) {
  Execute("CREATE TRIGGER fault BEFORE DELETE ON objects BEGIN SELECT RAISE(ABORT, 'fault'); END");
  Client client;
  {
    const SharedLock lock(client.configuration);
    Process process = client.root.findProcess(u"Before");
    client.root.removeProcess(process);
    EXPECT_NO_THROW(process.remove());
    EXPECT_THROW(client.addProcess(u"Rest"), QCSException);
    EXPECT_THROW(client.configuration.commit(), QCSException);
  }
  commitProcess(u"After");
  EXPECT_EQ(NamesOf(client.root.getProcesses()), (Names{"Before", "After"}));
}

TEST_F(ConfigurationFile, FromASystemThatComparesDifferentlyStillFindsItsNames) {
  Execute(kIndexDifferently);
  EXPECT_TRUE(Client().root.tryFindProcess(u"BEFORE"));
}

const test::ChildRole kExecutor("SqlExecutor", [](const test::Arguments&) {
  Execute(test::Listen().value().c_str());
  return testing::Test::HasFailure() ? 1 : 0;
});

TEST_F(ConfigurationFile, IsInspectedAgainAfterAnotherProgramHasChangedIt) {
  const Client client;
  const auto findAfter = [&](const char* sql) {
    test::ChildProcess executor(kExecutor);
    executor.writeLine(sql);
    EXPECT_EQ(executor.wait(), 0);
    const SharedLock lock(client.configuration);
    return client.root.tryFindProcess(u"BEFORE").has_value();
  };
  EXPECT_TRUE(findAfter("SELECT 1"));
  EXPECT_TRUE(findAfter(kIndexDifferently));
  EXPECT_EQ(ResultOf([&] { findAfter("PRAGMA user_version = 2"); }), hresult::kDatabaseTooNew);
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
