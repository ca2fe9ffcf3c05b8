#include "platform/Files.h"

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/System.h"
#include "support/TempFolder.h"

namespace kq::platform {
namespace {

TEST(Files, TranslatesPathsBothWays) {
  const std::u16string path = u"Z:\\a b\\\u00E9\U0001F600";
  const std::string name = "\xC3\xA9\xF0\x9F\x98\x80";
  const std::string native = (test::IsWindows() ? "Z:\\a b\\" : "/a b/") + name;
  EXPECT_EQ(ToNativePath(path), native);
  EXPECT_EQ(FromNativePath(native), path);
  EXPECT_EQ(FromNativePath("a/b"), u"a\\b");
  EXPECT_EQ(ToNativePath(u""), "");
}

TEST(Files, LinuxHasNoOtherDriveAndNoShare) {
  if (test::IsWindows()) GTEST_SKIP();
  for (const char16_t* path : {uR"(C:\tmp)", uR"(ab:\tmp)", uR"(\\tmp)"}) {
    EXPECT_EQ(ToNativePath(path), "");
    EXPECT_FALSE(QueryFile(path));
    EXPECT_TRUE(FindFiles(path).empty());
  }
}

TEST(Files, AStreamLeavesItsDataAndItsTime) {
  const test::TempFolder folder;
  const std::u16string path = folder.path(u"f");
  std::FILE* const stream = OpenStream(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  std::fputs("a\n", stream);
  EXPECT_TRUE(CommitStream(stream));
  EXPECT_EQ(folder.read("f"), "a\n");
  std::fclose(stream);

  using namespace std::chrono;
  std::filesystem::last_write_time(folder.native() / "f",
                                   file_clock::from_sys(sys_seconds(1'000'000'000s)));
  EXPECT_EQ(QueryFile(path.c_str()).value().lastWriteTime, 126'444'736'000'000'000u);
}

TEST(Files, AHomeGivenWithDotsLeadsToPlainPaths) {
  if (test::IsWindows()) GTEST_SKIP() << "there is no home folder here";
  const test::TempFolder folder;
  test::SetEnvironment("HOSKEL_HOME", (folder.native() / "./other/../home/").string());
  EXPECT_EQ(KnownFolderPath(KnownFolder::CommonData), folder.path(u"home\\data"));
}

TEST(Files, KnownFoldersExist) {
  for (const KnownFolder folder : {KnownFolder::CommonData, KnownFolder::ProgramFiles,
                                   KnownFolder::System, KnownFolder::Windows}) {
    EXPECT_TRUE(QueryFile(KnownFolderPath(folder).value().c_str()).value().isFolder);
  }
}

}  // namespace
}  // namespace kq::platform
