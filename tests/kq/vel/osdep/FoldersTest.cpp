#include "kq/vel/osdep/Folders.h"

#include <gtest/gtest.h>

#include "kq/vel/osdep/RegKey.h"
#include "platform/Files.h"
#include "support/Printers.h"

namespace kq::vel::osdep {
namespace {

using platform::KnownFolder;

WideString Known(KnownFolder folder) { return platform::KnownFolderPath(folder).value().c_str(); }

TEST(Folders, PublicDataComesFromTheRegistryOrElseTheSystem) {
  RegKey installer(RegKey::LocalMachine, u"Common\\Installer", false, true);
  installer.setString(u"KQPUBAPPDATADIR", uR"(D:\data\)");
  EXPECT_EQ(GetPublicAppDataDir(), uR"(D:\data\)");
  EXPECT_EQ(DefaultDatabasePath(), uR"(D:\data\Dorvik\database)");

  const WideString fallback = Known(KnownFolder::CommonData) + u"\\Orvanta";
  installer.setDWORD(u"KQPUBAPPDATADIR", 1);
  EXPECT_EQ(GetPublicAppDataDir(), fallback);
  installer.deleteValue(u"KQPUBAPPDATADIR");
  EXPECT_EQ(GetPublicAppDataDir(), fallback);
}

TEST(Folders, EachSourceOfTheEngineFolderOverridesTheOneBefore) {
  EXPECT_EQ(GetDorvikDataDir(), Known(KnownFolder::ProgramFiles) + uR"(\Orvanta\Shared\Dorvik)");
  const struct {
    const char16_t* key;
    const char16_t* value;
    const char16_t* folder;
  } sources[] = {
      {u"Common\\Installer", u"KQDIR64", uR"(D:\x\Shared\Dorvik)"},
      {u"Common\\Installer", u"KQSHAREDDIR64", uR"(D:\x\Dorvik)"},
      {u"Dorvik", u"LastPath", uR"(D:\x\)"},
  };
  for (const auto& [key, value, folder] : sources) {
    RegKey(RegKey::LocalMachine, key, false, true).setString(value, uR"(D:\x\)");
    EXPECT_EQ(GetDorvikDataDir(), folder);
  }
  RegKey(RegKey::LocalMachine, u"Dorvik", false).setString(u"CurrentPath", uR"(D:\y)");
  EXPECT_EQ(GetDorvikDataDir(), uR"(D:\y)");
}

TEST(Folders, The32BitViewHasItsOwnSharedFolder) {
  RegKey installer(RegKey::LocalMachine32, u"Common\\Installer", false, true);
  installer.setString(u"KQDIR", uR"(D:\x)");
  EXPECT_EQ(GetKQSharedDir32(), uR"(D:\x\Shared)");
  installer.setString(u"KQSHAREDDIR", uR"(D:\y)");
  EXPECT_EQ(GetKQSharedDir32(), uR"(D:\y)");
  EXPECT_EQ(GetKQSharedDir(), Known(KnownFolder::ProgramFiles) + uR"(\Orvanta\Shared)");
}

}  // namespace
}  // namespace kq::vel::osdep
