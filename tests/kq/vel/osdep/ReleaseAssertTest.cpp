/*
 * Checks what becomes of a failed release assertion: nothing, a message shown or a row in an HTML
 * log, as a registry value decides. The fixture points the application data folder at a temporary
 * one through the registry, so settings must be made before the first report. Most reports come
 * from child processes that run this same program, and the test then reads the log they leave.
 */
#include "kq/vel/osdep/ReleaseAssert.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/Path.h"
#include "kq/vel/osdep/RegKey.h"
#include "support/ChildProcess.h"
#include "support/System.h"
#include "support/TempFolder.h"

namespace kq::vel::osdep {
namespace {

// A process opens its log only once, so the reports come from a child: one thread for each
// argument, which is the thread's message.
const test::ChildRole kReporter("ReleaseAssertReporter", [](const test::Arguments& messages) {
  // The threads are joined when the vector is destroyed, so the process ends only after every
  // report. The messages they refer to outlive them.
  std::vector<std::jthread> threads;
  for (const std::string& message : messages) {
    threads.emplace_back([&] { ReleaseAssertFailed(nullptr, message.c_str(), "Source.cpp", 42); });
  }
  return 0;
});

// Reports once with the folder that its argument names in the way, and once without it.
const test::ChildRole kRetrier("ReleaseAssertRetrier", [](const test::Arguments& arguments) {
  // The order matters: the first report must fail while the file is in the way, and the second
  // shows that the failure wasn't remembered.
  ReleaseAssertFailed(nullptr, "lost", "Source.cpp", 1);
  std::filesystem::remove(arguments.at(0));
  ReleaseAssertFailed(nullptr, "kept", nullptr, 2);
  return 0;
});

class ReleaseAssert : public testing::Test {
 protected:
  ReleaseAssert() {
    RegKey(RegKey::LocalMachine, u"Common\\Installer", false, true)
        .setString(u"KQPUBAPPDATADIR", folder.path(u"data").c_str());
  }

  static void set(const char16_t* name, uint32_t value) {
    RegKey(RegKey::LocalMachine, u"Common\\VEL Shared", false, true).setDWORD(name, value);
  }

  static void report(const test::Arguments& messages) {
    EXPECT_EQ(test::ChildProcess(kReporter, messages).wait(), 0);
  }

  // The log takes its name from the program, and a child shares that with the test.
  std::string log() const {
    return folder.read("data/VEL/Error Logs/" + test::ThisProgram().stem().string() + ".html");
  }

  test::TempFolder folder;
};

TEST_F(ReleaseAssert, IsIgnoredUnlessSwitchedOn) {
  // First the setting is missing, then it has a value with no meaning; neither may so much as
  // create the folder.
  report({"absent"});
  set(u"ShowReleaseAsserts", 3);
  report({"unknown"});
  EXPECT_FALSE(folder.holds("data"));
}

TEST_F(ReleaseAssert, LogsIn1000RowsByDefault) {
  set(u"ShowReleaseAsserts", 2);
  report({"odd"});
  const std::string text = log();
  // 617 bytes come before the rows and 25 after them, with 685 for each row.
  ASSERT_EQ(text.size(), 617u + 1000 * 685 + 25);
  const std::string row = text.substr(617, 685);
  // The time varies, so it is enough that its cell of 48 bytes has a digit.
  EXPECT_NE(row.substr(42, 48).find_first_of("0123456789"), std::string::npos);
  EXPECT_EQ(row.substr(112, 6), "1000  ");
  EXPECT_EQ(row.substr(127, 11), "Source.cpp ");
  EXPECT_EQ(row.substr(404, 6), "42    ");
  EXPECT_EQ(row.substr(419, 4), "odd ");
}

TEST_F(ReleaseAssert, DescribesAnUnexpectedException) {
  set(u"ShowReleaseAsserts", 2);
  // These reports are made in the test process itself, which opens its log only once. A library
  // exception returns a code of its own, while any other std::exception gives the general failure
  // code 0x80004005.
  EXPECT_EQ(ReportUnexpectedException(NotFound2("pump"), "Catcher.cpp", 7), 0x8ABC700A);
  EXPECT_EQ(ReportUnexpectedException(std::runtime_error(std::string(2000, 'x'))), 0x80004005);
  const std::string text = log();
  for (const char* expected :
       {"Catcher.cpp",
        "\n        Unexpected kq::vel::exception caught \n        Thrown From File: ???"
        "\n        Thrown From Line: 0\n\n        Description: Not found: pump\n",
        "\n        Unexpected std::exception caught \n        Description: xxx"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

TEST_F(ReleaseAssert, GivesEachOfConcurrentReportsARow) {
  set(u"ShowReleaseAsserts", 2);
  set(u"ReleaseAssertLogFileSize", 16);
  test::Arguments messages;
  // Sixteen messages for sixteen rows: none is pushed out by the ring, so a missing one means that
  // two threads took the same row.
  for (char letter = 'a'; letter < 'a' + 16; ++letter) messages.emplace_back(8, letter);
  report(messages);
  const std::string text = log();
  EXPECT_EQ(text.size(), 617u + 16 * 685 + 25);
  for (const std::string& message : messages) EXPECT_NE(text.find(message), std::string::npos);
}

TEST_F(ReleaseAssert, SurvivesAFolderThatCannotBeMadeAndTriesAgain) {
  set(u"ShowReleaseAsserts", 2);
  folder.write("data", "a file in the way");
  EXPECT_EQ(test::ChildProcess(kRetrier, {(folder.native() / "data").string()}).wait(), 0);
  // The first row holds the second report, so the lost one has used up none.
  EXPECT_EQ(log().substr(617 + 419, 5), "kept ");
}

TEST_F(ReleaseAssert, ShowsABoundedMessage) {
  if (test::IsWindows()) GTEST_SKIP() << "the box would wait for a click";
  set(u"ShowReleaseAsserts", 1);
  testing::internal::CaptureStderr();
  ReleaseAssertFailed(nullptr, std::string(2000, '#').c_str(), "Source.cpp", 42);
  const std::string shown = testing::internal::GetCapturedStderr();

  std::string expected = "An unexpected condition occurred. Contact Orvanta with this information.";
  expected.append("\n    Module: ").append(AnsiString(_GetExeFullPath()));
  // The resize applies to the whole text, so the fill makes up whatever the module's path leaves
  // of 999 characters. One more "#" must not appear, which shows that the message is cut exactly
  // there.
  expected.append(":\n    File: Source.cpp\n    Line: 42\n\n    Message: ").resize(999, '#');
  EXPECT_NE(shown.find("Unexpected Program Condition!"), std::string::npos);
  EXPECT_NE(shown.find(expected), std::string::npos);
  EXPECT_EQ(shown.find(expected + '#'), std::string::npos);
}

}  // namespace
}  // namespace kq::vel::osdep
