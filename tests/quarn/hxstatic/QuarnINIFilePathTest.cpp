#include "quarn/hxstatic/QuarnINIFilePath.h"

#include <gtest/gtest.h>

#include "kq/vel/osdep/RegKey.h"
#include "platform/Files.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

namespace kq::vel {
namespace {

void SetPublicDataFolder(WideView path) {
  osdep::RegKey(osdep::RegKey::LocalMachine, u"Common\\Installer", false, true)
      .setString(u"KQPUBAPPDATADIR", WideString(path));
}

TEST(QuarnINIFilePath, IsInThePublicDataFolderIfItExistsThereAndElseInTheWindowsFolder) {
  const auto windows = platform::KnownFolderPath(platform::KnownFolder::Windows);
  const AnsiString fallback(windows.value() + u"\\quarn.ini");
  const test::TempFolder folder;
  SetPublicDataFolder(folder.path());
  EXPECT_EQ(GetQuarnINIFilePath(), fallback);

  folder.write("Quarn/quarn.ini", "");
  EXPECT_EQ(GetQuarnINIFilePath(), AnsiString(folder.path(u"Quarn\\quarn.ini")));

  SetPublicDataFolder(u"not absolute");
  EXPECT_EQ(GetQuarnINIFilePath(), fallback);
}

}  // namespace
}  // namespace kq::vel
