/*
 * Checks the path functions, which work on Windows paths with backslashes whatever the system.
 * Splitting, joining and normalizing are tested on text alone, from tables of cases. The last two
 * tests depend on the process: its working directory, which is changed and put back, and the
 * program's own path.
 */
#include "kq/vel/osdep/Path.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/osdep/OSException.h"
#include "platform/Files.h"
#include "support/Printers.h"
#include "support/System.h"
#include "support/TempFolder.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

using test::ThrowsAt;

// For exact comparisons: the library's strings ignore case.
std::string Narrow(const WideString& text) { return AnsiString(text).c_str(); }

// A root keeps its backslash, but elsewhere a run of them before the file name is dropped whole.
// One or two letters before a colon make a drive, three don't. For "C:x" the drive is the
// directory, yet the file name keeps it as well.
TEST(Path, SplitsIntoDirectoryAndFileName) {
  const struct {
    const char* path;
    const char* directory;
    const char* file;
  } cases[] = {
      {"", "", ""},
      {"b.txt", "", "b.txt"},
      {"C:", "C:", ""},
      {"ab:", "ab:", ""},
      {"abc:", "", "abc:"},
      {"C:x", "C:", "C:x"},
      {R"(C:\)", R"(C:\)", ""},
      {R"(C:\a)", R"(C:\)", "a"},
      {R"(C:\a\)", R"(C:\a)", ""},
      {R"(C:\a\b.txt)", R"(C:\a)", "b.txt"},
      {R"(C:\a\\\b)", R"(C:\a)", "b"},
      {R"(\a)", R"(\)", "a"},
      {R"(\\server)", R"(\\)", "server"},
      {R"(\\server\share)", R"(\\server)", "share"},
  };
  for (const auto& [path, directory, file] : cases) {
    EXPECT_EQ(Narrow(GetDirectoryName(WideString(path))), directory) << path;
    EXPECT_EQ(Narrow(GetFileName(WideString(path))), file) << path;
  }
}

TEST(Path, IsAbsoluteWithADriveRootOrAServer) {
  for (const char* path : {R"(C:\x)", R"(ab:\x)", R"(\\s\x)", R"(z:\)"}) {
    EXPECT_TRUE(IsAbsolutePath(path)) << path;
    EXPECT_TRUE(IsAbsolutePath(WideString(path))) << path;
  }
  // A drive needs a backslash after its colon, and a lone leading backslash or a slash isn't
  // enough.
  for (const char* path : {"", "C", "C:", "C:x", R"(\x)", R"(1:\x)", R"(abc:\x)", R"(a\x)", "/x"}) {
    EXPECT_FALSE(IsAbsolutePath(path)) << path;
    EXPECT_FALSE(IsAbsolutePath(WideString(path))) << path;
  }
}

// An absolute name replaces the directory. An empty name still adds the backslash, while an empty
// directory adds none.
TEST(Path, JoinsWithOneBackslash) {
  const struct {
    const char* directory;
    const char* name;
    const char* joined;
  } cases[] = {
      {R"(C:\a)", "b", R"(C:\a\b)"},
      {R"(C:\a\)", "b", R"(C:\a\b)"},
      {R"(C:\a)", R"(D:\b)", R"(D:\b)"},
      {R"(C:\a)", "", R"(C:\a\)"},
      {"", "b", "b"},
  };
  for (const auto& [directory, name, joined] : cases) {
    EXPECT_EQ(JoinPath(directory, name).view(), joined);
    EXPECT_EQ(Narrow(JoinPath(WideString(directory), WideString(name))), joined);
  }

  WideString path = u"a";
  AppendBackslash(path);
  // A second call changes nothing, as the backslash is already there.
  AppendBackslash(path);
  EXPECT_EQ(path, u"a\\");
  path.clear();
  EXPECT_TRUE(ThrowsAt<InvalidArgument>("path", 393, [&] { AppendBackslash(path); }));
}

// Each ".." removes the component before it: in the fourth case the two of them take away "b" and
// "a", which leaves the root. The result is empty for a relative path, for a climb above the root
// and for a component of three dots, even if a ".." after it would remove that.
TEST(Path, NormalizesDotComponents) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(C:\a\.\b\..\c)", R"(C:\a\c)"},
      {R"(C:\a\b\..\)", R"(C:\a\)"},
      {R"(C:\a\..)", R"(C:\)"},
      {R"(C:\a\b\..\..\c.txt)", R"(C:\c.txt)"},
      {R"(\\s\a\..\b)", R"(\\s\b)"},
      {R"(C:\a\\b)", R"(C:\a\\b)"},
      {R"(C:\a\..\..)", ""},
      {R"(C:\..\a)", ""},
      {R"(C:\a\...\b)", ""},
      {R"(C:\a\...\..)", ""},
      {R"(a\b)", ""},
  };
  for (const auto& [path, normal] : cases) {
    EXPECT_EQ(Narrow(NormalizePath(WideString(path))), normal) << path;
  }
}

TEST(Path, RelativePathsLieInTheWorkingDirectory) {
  const test::TempFolder folder;
  const WideString before = GetWorkingDirectory();
  EXPECT_EQ(SetWorkingDirectory(folder.path().c_str()), before);

  const WideString here = GetWorkingDirectory();
  // The system may spell the folder differently from the way it was set, so the files are compared
  // here, and the later checks build on the spelling it reported.
  EXPECT_TRUE(platform::IsSameFile(here.c_str(), folder.path().c_str()));
  EXPECT_EQ(MakeAbsolutePath(u"."), here);
  EXPECT_EQ(MakeAbsolutePath(u"a\\b"), here + u"\\a\\b");
  EXPECT_EQ(MakeAbsolutePath(u"D:\\b"), u"D:\\b");
  EXPECT_TRUE(ThrowsAt<WinError>("path", 179, [] { SetWorkingDirectory(u"missing"); }));

  // The working directory belongs to the whole process, so later tests need it restored. The
  // returned value also shows that the failed change above left it alone.
  EXPECT_EQ(SetWorkingDirectory(before), here);
}

TEST(Path, NamesTheRunningProgram) {
  const std::filesystem::path program = test::ThisProgram();
  EXPECT_TRUE(IsAbsolutePath(_GetExeFullPath()));
  EXPECT_EQ(platform::ToNativePath(_GetExeFullPath()), program.string());
  EXPECT_EQ(Narrow(GetExeBaseName()), program.stem().string());
}

}  // namespace
}  // namespace kq::vel::osdep
