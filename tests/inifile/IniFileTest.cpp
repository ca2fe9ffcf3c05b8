/*
 * Checks the C++ wrapper around an INI file, whose calls report failure as false. Values are put
 * into memory, reach the disk with save() and come back with reload(), and the tests follow this
 * cycle once with success and once with the folder removed.
 */
#include "inifile/IniFile.h"

#include <gtest/gtest.h>

#include "support/Printers.h"
#include "support/TempFolder.h"

namespace kq::vel {
namespace {

TEST(IniFile, CreatesAMissingFileWhenSavedAndReadsEveryValueBack) {
  const test::TempFolder folder;
  IniFile file(AnsiString(folder.path(u"a.ini")), "main");
  EXPECT_FALSE(file.loaded());
  EXPECT_TRUE(file.putString("", "", "a\tb") && file.putRawString("s", "raw", "\\n") &&
              file.putBool("s", "bool", true) && file.putInt("s", "int", -1) &&
              file.putUInt("s", "uint", UINT32_MAX) && file.putDouble("s", "double", 0.5));
  // Putting values changes only the memory; the file appears with save().
  EXPECT_FALSE(folder.holds("a.ini"));
  EXPECT_TRUE(file.save() && file.loaded());

  EXPECT_EQ(file.removeKey("s", "int"), 1);
  EXPECT_EQ(file.removeKey("s", "int"), 0);
  // The key was removed after saving and never saved as removed, so reloading brings it back and
  // getInt() below finds -1.
  EXPECT_TRUE(file.reload());

  AnsiString text;
  bool truth = false;
  int32_t number = 0;
  uint32_t count = 0;
  double real = 0;
  EXPECT_TRUE(file.getString("Orvanta", "Default", text) && text == "a\tb");
  EXPECT_TRUE(file.getRawString("s", "raw", text) && text == "\\n");
  EXPECT_TRUE(file.getBool("s", "bool", truth) && truth);
  EXPECT_TRUE(file.getInt("s", "int", number) && number == -1);
  EXPECT_TRUE(file.getUInt("s", "uint", count) && count == UINT32_MAX);
  EXPECT_TRUE(file.getDouble("s", "double", real) && real == 0.5);
}

TEST(IniFile, AFailureIsFalseAndChangesNoValue) {
  const test::TempFolder folder;
  folder.write("gone/a.ini", "[s]\nk = yes");
  IniFile file(AnsiString(folder.path(u"gone\\a.ini")), "s");
  bool truth = true;
  AnsiString text = "old";
  EXPECT_TRUE(file.hasKey(file.section(), "k"));
  // "yes" is no truth value, so the call fails and leaves the variable as it was.
  EXPECT_FALSE(file.getBool("s", "k", truth));
  EXPECT_FALSE(file.getString("s", "absent", text));
  EXPECT_TRUE(truth && text == "old");

  std::filesystem::remove_all(folder.native() / "gone");
  EXPECT_FALSE(file.save());
  EXPECT_TRUE(file.loaded());
  // A failed save kept the contents, but a failed reload drops them. The reload has to stand
  // first, because the two other checks look at what it leaves.
  EXPECT_FALSE(file.reload() || file.loaded() || file.hasKey("s", "k"));
}

}  // namespace
}  // namespace kq::vel
