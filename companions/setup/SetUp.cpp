#include "setup/SetUp.h"

#include "interfaces/QcsLibraries.h"
#include "interfaces/TagAttributes.h"
#include "kq/dorvik/config/qcs/Configuration.h"
#include "kq/dorvik/config/qcs/QcsRegistry.h"
#include "kq/dorvik/config/qcs/SharedLock.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/Path.h"
#include "kq/vel/osdep/RegKey.h"
#include "platform/ErrorInformation.h"

namespace kq::setup {
namespace {

using namespace dorvik::config::qcs;
using vel::osdep::RegKey;

constexpr bool kCompanionsBesidePrograms = HOSKEL_COMPANIONS_BESIDE_PROGRAMS;

constexpr char16_t kEngineKey[] = u"Software\\Orvanta\\Dorvik";
constexpr char16_t kEngineFolderValue[] = u"CurrentPath";

constexpr char16_t kTagLibrary[] = u"Tag.dll";

// Reads first, so that a machine that is set up needs no right to write to the registry.
void Register(const char16_t* key, const char16_t* name, const vel::WideString& value) {
  constexpr char16_t kNoPrefix[] = u"";
  try {
    if (RegKey(RegKey::LocalMachine, key, true, false, kNoPrefix).getString(name).view() ==
        value.view())
      return;
  } catch (const vel::Exception&) {
    // Missing, or of another type.
  }
  RegKey(RegKey::LocalMachine, key, false, true, kNoPrefix).setString(name, value);
}

// The exception of a configuration that doesn't open has only a number for the reason.
Configuration OpenConfiguration(const vel::WideString& companionFolder) {
  platform::ClearErrorInformation();
  try {
    return Configuration();
  } catch (const QCSException& error) {
    const auto information = platform::TakeErrorInformation();
    const vel::WideString reason =
        information ? vel::WideString(information->description)
                    : u"qcs and qcsutils can't be loaded from " + companionFolder;
    throw WithLocation(
        QCSException(vel::AnsiString(reason), static_cast<HResult>(error.errorCode())));
  }
}

// Without the flag "64BIT" the library is looked for in the engine's registered folder, so the
// class stays right when the binaries move.
void AddTagClass(Configuration& configuration, Dorvik& root) {
  Class added = Class::create(configuration);
  added.setName(tag::kClassName);
  added.setLibraryPath(kTagLibrary);
  root.addClass(added);
  configuration.commit();
}

}  // namespace

vel::WideString CompanionFolder() {
  vel::WideString programs = vel::osdep::GetDirectoryName(vel::osdep::_GetExeFullPath());
  if (kCompanionsBesidePrograms) return programs;
  return vel::osdep::JoinPath(vel::osdep::GetDirectoryName(programs), u"lib");
}

void SetUpMachine(const vel::WideString& companionFolder, FileCheck check) {
  vel::WideString folder = companionFolder;
  vel::osdep::AppendBackslash(folder);
  if (!vel::osdep::IsAbsolutePath(folder) ||
      vel::AnsiString(folder).size() >= QcsRegistry::kPathRoom)
    throw WithLocation(vel::InvalidArgument2(
        "The path of the companions is relative or too long: " + vel::AnsiString(folder)));
  Register(kQcsRegistryKey, kQcsFolderValue, folder);
  Register(kEngineKey, kEngineFolderValue, folder);

  Configuration configuration = OpenConfiguration(folder);
  if (check == FileCheck::Whole) configuration.checkFile();
  const SharedLock lock(configuration);
  Dorvik root = configuration.getOrCreateRoot();
  if (!root.tryFindClass(tag::kClassName)) AddTagClass(configuration, root);
}

}  // namespace kq::setup
