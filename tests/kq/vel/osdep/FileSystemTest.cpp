#include "kq/vel/osdep/FileSystem.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "kq/vel/osdep/FileFinder.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Files.h"
#include "support/System.h"
#include "support/TempFolder.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

namespace fs = std::filesystem;
using test::ThrowsAt;

class FileSystem : public testing::Test {
 protected:
  WideString at(std::u16string_view name) const { return WideString(folder.path(name)); }

  // False where the system can't make one.
  bool linkFolder(const char* link, const char* target) const {
    std::error_code error;
    fs::create_directory_symlink(folder.native() / target, folder.native() / link, error);
    return !error;
  }

  test::TempFolder folder;
};

TEST_F(FileSystem, TellsFilesFromDirectories) {
  folder.write("d/f", "");
  EXPECT_TRUE(IsExistingDirectory(at(u"d")));
  EXPECT_TRUE(IsExistingDirectory(at(u"d\\")));
  EXPECT_FALSE(IsExistingDirectory(at(u"d\\f")));
  EXPECT_FALSE(IsExistingDirectory(at(u"missing")));
  EXPECT_TRUE(IsExistingFile(at(u"d\\f")));
  EXPECT_FALSE(IsExistingFile(at(u"d")));
  EXPECT_FALSE(IsExistingFile(at(u"missing")));
  EXPECT_TRUE(IsDirectory("."));
  EXPECT_FALSE(IsExistingDirectory(u"."));
}

TEST_F(FileSystem, RefusesRelativePaths) {
  const WideString good = at(u"f");
  const std::pair<uint32_t, std::function<void()>> cases[] = {
      {528, [] { MakeDirectoryPath(u"a\\b"); }},
      {710, [] { IsExistingFile(u"a"); }},
      {751, [] { RemoveFile(u"a"); }},
      {781, [&] { CopyFileContents(u"a", good, true); }},
      {781, [&] { CopyFileContents(good, u"a", true); }},
      {830, [&] { CopyDirectoryTree(good, u"a"); }},
      {870, [&] { MoveFileReplacing(good, u"a"); }},
  };
  for (const auto& [line, action] : cases) {
    EXPECT_TRUE(ThrowsAt<InvalidArgument>("path", line, action)) << line;
  }
}

TEST_F(FileSystem, CopiesEveryByteAndOverwritesOnlyWhenAsked) {
  std::string content;
  for (int i = 0; i < 10'000; ++i) content += static_cast<char>(i % 251);
  folder.write("long", content);
  folder.write("short", "abc");

  CopyFileContents(at(u"long"), at(u"copy"), false);
  EXPECT_TRUE(ThrowsAt<FileAlreadyExists>(
      "path", 784, [&] { CopyFileContents(at(u"short"), at(u"copy"), false); }));
  EXPECT_THROW(CopyFileContents(at(u"missing"), at(u"copy"), true), PosixError);
  EXPECT_THROW(CopyFileContents(at(u""), at(u"copy"), true), PosixError);
  EXPECT_EQ(folder.read("copy"), content);

  CopyFileContents(at(u"short"), at(u"copy"), true);
  EXPECT_EQ(folder.read("copy"), "abc");
}

TEST_F(FileSystem, CopyingAFileOntoItselfKeepsIt) {
  folder.write("d/f", "precious");
  fs::create_hard_link(folder.native() / "d/f", folder.native() / "link");
  for (const char16_t* spelling : {u"d\\f", u"d\\.\\f", u"d\\..\\d\\f", u"d\\F", u"link"}) {
    CopyFileContents(at(u"d\\f"), at(spelling), true);
    EXPECT_EQ(folder.read("d/f"), "precious");
  }
  EXPECT_EQ(folder.read("d/F"), "precious");
}

TEST_F(FileSystem, MovesAndRemovesFiles) {
  folder.write("a", "new");
  folder.write("b", "old");
  const WideString beyondAnyCodePage = at(u"\u00E9\u65E5\u0416");
  MoveFileReplacing(at(u"a"), beyondAnyCodePage);
  MoveFileReplacing(beyondAnyCodePage, at(u"b"));
  MoveFileReplacing(at(u"b"), at(u"b"));
  MoveFileReplacing(at(u"b"), at(u"B"));
  EXPECT_FALSE(folder.holds("a"));
  EXPECT_TRUE(ThrowsAt<WinError>("path", 885, [&] { MoveFileReplacing(at(u"a"), at(u"B")); }));
  EXPECT_EQ(folder.read("B"), "new");

  RemoveFile(at(u"B"));
  try {
    RemoveFile(at(u"B"));
    FAIL();
  } catch (const WinError& error) {
    EXPECT_EQ(error.line(), 755u);
    EXPECT_EQ(error.osErrorCode(), 2u);
  }
}

TEST_F(FileSystem, MakesAndRemovesSingleDirectories) {
  const WideString directory = at(u"d");
  MakeDirectory(directory.c_str());
  EXPECT_TRUE(
      ThrowsAt<ObjectAlreadyExists>("path", 408, [&] { MakeDirectory(directory.c_str()); }));
  EXPECT_TRUE(ThrowsAt<AccessDenied>("path", 410, [&] { MakeDirectory(at(u"x\\y").c_str()); }));

  const auto remove = [&] { RemoveDirectoryChecked(directory.c_str()); };
  folder.write("d/f", "");
  EXPECT_TRUE(ThrowsAt<AccessDenied>("path", 435, remove));
  RemoveFile(at(u"d\\f"));
  remove();
  EXPECT_TRUE(ThrowsAt<NonexistentException>("path", 667, remove));
}

TEST_F(FileSystem, MakesTheDirectoriesAboveAFile) {
  MakeDirectoryPath(at(u"x\\y\\file.txt").c_str());
  EXPECT_TRUE(fs::is_empty(folder.native() / "x/y"));
  MakeDirectoryPath(at(u"x\\y\\z\\").c_str());
  EXPECT_TRUE(fs::is_directory(folder.native() / "x/y/z"));

  folder.write("f", "");
  EXPECT_THROW(MakeDirectoryPath(at(u"f\\g\\").c_str()), ObjectAlreadyExists);
  EXPECT_TRUE(ThrowsAt<InvalidArgument>("path", 604,
                                        [&] { MakeDirectoryPath(at(u"x\\..\\w\\").c_str()); }));
  EXPECT_TRUE(ThrowsAt<InvalidArgument>("path", 570, [] { MakeDirectoryPath(uR"(\\server)"); }));
}

TEST_F(FileSystem, RemovesATree) {
  for (const char* file : {"t/a", "t/.hidden", "t/d/b.txt", "t/d/e/c"}) folder.write(file, "x");
  const auto remove = [&] { RemoveDirectoryTree(at(u"t").c_str()); };
  remove();
  EXPECT_TRUE(fs::is_empty(folder.native()));
  EXPECT_TRUE(ThrowsAt<NonexistentException>("path", 676, remove));
}

TEST_F(FileSystem, RemovingATreeSparesWhatItsLinksPointAt) {
  folder.write("outside/keep", "x");
  folder.write("t/a", "x");
  if (!linkFolder("t/link", "outside")) GTEST_SKIP() << "no symbolic links here";
  linkFolder("t/dangling", "missing");
  linkFolder("top", "outside");

  RemoveDirectoryTree(at(u"t").c_str());
  RemoveDirectoryTree(at(u"top\\").c_str());
  EXPECT_FALSE(folder.holds("t"));
  EXPECT_FALSE(folder.holds("top"));
  EXPECT_TRUE(folder.holds("outside/keep"));
}

TEST_F(FileSystem, RemovingATreeTakesOddNamesForNames) {
  if (test::IsWindows()) GTEST_SKIP() << "no such names here";
  for (const char* file : {"keep", "t/..\\keep", "t/\xFF\xC0"}) folder.write(file, "x");
  RemoveDirectoryTree(at(u"t").c_str());
  EXPECT_FALSE(folder.holds("t"));
  EXPECT_TRUE(folder.holds("keep"));
}

TEST_F(FileSystem, CopiesATreeIntoANewOrExistingTarget) {
  folder.write("s/a", "1");
  folder.write("s/d/b", "2");
  fs::create_directory(folder.native() / "s/empty");
  folder.write("s2/a", "longer");
  for (const char* target : {"new/deep", "slash/", "s2", "s"}) {
    CopyDirectoryTree(at(u"s"), at(platform::FromNativePath(target)));
    EXPECT_EQ(folder.read(fs::path(target) / "a"), "1") << target;
    EXPECT_EQ(folder.read(fs::path(target) / "d/b"), "2") << target;
    EXPECT_TRUE(folder.holds(fs::path(target) / "empty")) << target;
  }
  EXPECT_TRUE(ThrowsAt<NonexistentException>("path", 833,
                                             [&] { CopyDirectoryTree(at(u"missing"), at(u"t")); }));
}

TEST_F(FileSystem, RefusesToCopyATreeIntoItself) {
  folder.write("s/d/a", "1");
  std::vector<const char16_t*> targets = {u"s\\d", u"s\\new\\deep\\", u"s\\d\\..\\new"};
  if (linkFolder("link", "s/d")) targets.push_back(u"link\\new");
  for (const char16_t* target : targets) {
    EXPECT_THROW(CopyDirectoryTree(at(u"s"), at(target)), InvalidArgument);
  }
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder.native() / "s"), {}), 2);
}

TEST_F(FileSystem, FinderListsWhatMatchesWithItsDirectory) {
  for (const char* file : {"a.txt", "B.TXT", "ab.log", "[c]"}) folder.write(file, "");
  using Names = std::set<std::u16string>;
  const std::pair<const char16_t*, Names> cases[] = {
      {u"*", {u".", u"..", u"a.txt", u"B.TXT", u"ab.log", u"[c]"}},
      {u"*.txt", {u"a.txt", u"B.TXT"}},
      {u"a?.l*", {u"ab.log"}},
      {u"[c].*", {u"[c]"}},
      {u"*.none", {}},
      {u"missing\\*", {}},
  };
  for (const auto& [pattern, names] : cases) {
    Names expected;
    Names found;
    for (const auto& name : names) expected.insert(folder.path(name));
    for (const WideString& path : FileFinder().list(at(pattern))) found.emplace(path.view());
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace kq::vel::osdep
