#include "kq/vel/osdep/Folders.h"

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/MachineSetting.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Files.h"

namespace kq::vel::osdep {
namespace {

using platform::KnownFolder;

constexpr ThrowSite kNoSharedDirectory{"GetKQSharedDir", 67};

constexpr char16_t kInstallerKey[] = u"Common\\Installer";
constexpr char16_t kEngineKey[] = u"Dorvik";

// Where the installer records its folders in one view of the registry.
struct InstallerView {
  RegKey::Root root;
  const char16_t* sharedFolder;
  const char16_t* mainFolder;
};

constexpr InstallerView kNativeView{RegKey::LocalMachine, u"KQSHAREDDIR64", u"KQDIR64"};
constexpr InstallerView k32BitView{RegKey::LocalMachine32, u"KQSHAREDDIR", u"KQDIR"};

}  // namespace

WideString GetPublicAppDataDir() {
  if (auto stored = ReadMachineSetting(kInstallerKey, u"KQPUBAPPDATADIR")) return *stored;
  const auto common = platform::KnownFolderPath(KnownFolder::CommonData);
  return common ? JoinPath(WideString(*common), u"Orvanta") : WideString();
}

WideString DefaultDatabaseName() { return u"Default_Database"; }

WideString DefaultDatabasePath() { return JoinPath(GetPublicAppDataDir(), u"Dorvik\\database"); }

WideString GetKQSharedDir() { return GetKQSharedDirImpl(false); }

WideString GetKQSharedDir32() { return GetKQSharedDirImpl(true); }

WideString GetKQSharedDirImpl(bool use32BitView) {
  const InstallerView& view = use32BitView ? k32BitView : kNativeView;
  if (auto shared = ReadMachineSetting(kInstallerKey, view.sharedFolder, view.root)) return *shared;
  if (auto main = ReadMachineSetting(kInstallerKey, view.mainFolder, view.root)) {
    return JoinPath(*main, u"Shared");
  }
  const auto programs = platform::KnownFolderPath(KnownFolder::ProgramFiles);
  if (!programs) throw WithLocation(NotFound2("Orvanta Shared Directory"), kNoSharedDirectory);
  return JoinPath(WideString(*programs), u"Orvanta\\Shared");
}

WideString GetDorvikDataDir() {
  for (const char16_t* name : {u"CurrentPath", u"LastPath"}) {
    if (auto stored = ReadMachineSetting(kEngineKey, name)) return *stored;
  }
  return JoinPath(GetKQSharedDir(), u"Dorvik");
}

}  // namespace kq::vel::osdep
