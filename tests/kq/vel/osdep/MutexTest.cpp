#include "kq/vel/osdep/Mutex.h"

#include <array>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "kq/vel/osdep/Daemon.h"
#include "kq/vel/osdep/OSException.h"
#include "support/Bytes.h"
#include "support/ChildProcess.h"
#include "support/Printers.h"
#include "support/System.h"
#include "support/TempFolder.h"
#include "support/Throws.h"
#include "support/Wait.h"

namespace kq::vel::osdep {
namespace {

using test::ChildProcess;

// Would leave the folder if it were taken for a path.
constexpr const char16_t* kName = u"../Hoskel test/100%";

const test::ChildRole kUser("MutexUser", [](const test::Arguments&) {
  Mutex mutex(kName);
  while (const auto command = test::Listen()) {
    if (command == "lock") mutex.lock();
    if (command == "unlock") mutex.unlock();
    test::Say(command == "try" && !mutex.tryLock() ? "busy" : "done");
  }
  return 0;
});

// Opens the mutex in the home that its argument names, as a user who may write only where the
// system lets it, and says what came of it.
const test::ChildRole kHomeUser("MutexHomeUser", [](const test::Arguments& arguments) {
  if (!test::DropPrivileges()) {
    test::Say("no other user");
    return 0;
  }
  test::SetEnvironment("HOSKEL_HOME", arguments.at(0));
  try {
    const Mutex mutex(kName);
    test::Say("opened");
  } catch (const std::exception& error) {
    test::Say(error.what());
  }
  return 0;
});

std::optional<std::string> Ask(ChildProcess& child, const std::string& command) {
  child.writeLine(command);
  return child.readLine();
}

TEST(Mutex, ExcludesAnotherProcessUntilUnlockedAsOftenAsLocked) {
  Mutex mutex(kName);
  mutex.lock();
  // A second object is the same mutex, and closing it releases nothing.
  EXPECT_TRUE(Mutex(kName).tryLock());

  ChildProcess other(kUser);
  EXPECT_EQ(Ask(other, "try"), "busy");
  EXPECT_EQ(Ask(other, "unlock"), "done");
  mutex.unlock();
  EXPECT_EQ(Ask(other, "try"), "busy");

  other.writeLine("lock");
  mutex.unlock();
  EXPECT_EQ(other.readLine(), "done");
  EXPECT_FALSE(mutex.tryLock());
  EXPECT_EQ(Ask(other, "unlock"), "done");
  EXPECT_TRUE(mutex.tryLock());
  mutex.unlock();
}

TEST(Mutex, BelongsToOneThreadAndPassesOnWhenThatEnds) {
  Mutex mutex(kName);
  std::promise<void> locked, end;
  const std::jthread owner([&] {
    mutex.lock();
    locked.set_value();
    end.get_future().wait();
  });
  locked.get_future().wait();
  mutex.unlock();
  EXPECT_FALSE(mutex.tryLock());

  end.set_value();
  mutex.lock();
  mutex.unlock();
}

TEST(Mutex, PassesOnWhenItsProcessIsKilled) {
  Mutex mutex(kName);
  ChildProcess owner(kUser);
  ASSERT_EQ(Ask(owner, "lock"), "done");
  owner.kill();
  EXPECT_TRUE(test::WaitUntil([&] { return mutex.tryLock(); }));
  mutex.unlock();
}

TEST(Mutex, ExistsExactlyWhileAProcessHasItOpen) {
  EXPECT_TRUE(Daemon::isNotRunning(kName));
  EXPECT_TRUE(Daemon::isNotRunning(kName));
  std::optional<Mutex> mutex(std::in_place, kName);
  EXPECT_TRUE(Daemon::isRunning(kName));
  EXPECT_FALSE(Daemon::isRunning(u"../HOSKEL TEST/100%"));

  ChildProcess other(kUser);
  ASSERT_EQ(Ask(other, "nothing"), "done");
  mutex.reset();
  EXPECT_TRUE(Daemon::isRunning(kName));
  other.kill();
  EXPECT_TRUE(test::WaitUntil([] { return Daemon::isNotRunning(kName); }));
}

TEST(Mutex, HasAGlobalNameWithoutFurtherBackslashes) {
  EXPECT_EQ(GlobalObjectName(u"X").view(), u"Global\\X");
  EXPECT_TRUE(test::ThrowsAt<WinError>("Mutex", 55, [] { const Mutex mutex(u"a\\b"); }));
}

// The mutex is the first that a program on a machine puts in its home folder, so its failure is
// what a user sees of a home that can't serve.
TEST(Mutex, SaysWhyTheHomeFolderCantHoldIt) {
  if (test::IsWindows()) GTEST_SKIP() << "there is no home folder here";
  const test::TempFolder folder;
  folder.write("file", "");
  // As a folder of another user's looks to us, and one that all may write.
  for (const auto& [name, mode] : {std::pair{"read-only", 0555}, std::pair{"shared", 0777}}) {
    std::filesystem::create_directory(folder.native() / name);
    std::filesystem::permissions(folder.native() / name, std::filesystem::perms(mode));
  }

  const struct {
    const char* home;
    const char* cause;
  } kCases[] = {
      {"shared/home", "opened"},
      {"read-only", "Access is denied"},
      {"file", "The path has a file where a folder should be"},
      {"file/home", "The path has a file where a folder should be"},
  };
  for (const auto& [home, cause] : kCases) {
    ChildProcess child(kHomeUser, {(folder.native() / home).string()});
    const std::optional<std::string> said = child.readLine();
    EXPECT_EQ(child.wait(), 0) << home;
    if (said == "no other user") GTEST_SKIP() << "no user to be but this one";
    EXPECT_EQ(said, std::optional<std::string>(cause)) << home;
  }
}

TEST(LowIntegritySecurityDescriptor, HasANullAccessListAndALowLabel) {
  const test::Bytes expected = test::FromHex(
      "01 00 1480 00000000 00000000 14000000 00000000"
      "02 00 1C00 0100 0000  11 00 1400 01000000  01 01 000000000010 00100000");
  const auto* shared = static_cast<const uint8_t*>(LowIntegritySecurityDescriptor());
  EXPECT_EQ(test::Hex({shared, expected.size()}), test::Hex(expected));

  std::array<uint8_t, 64> buffer{};
  EXPECT_EQ(BuildLowIntegritySecurityDescriptor(buffer.data(), 47), buffer.data());
  EXPECT_EQ(buffer, decltype(buffer){});
}

}  // namespace
}  // namespace kq::vel::osdep
