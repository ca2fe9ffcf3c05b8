/*
 * Tries two folders in turn for the settings file. An exception during the first lookup is
 * reported and then treated like a missing file, so that the second folder still gets its turn.
 */
#include "quarn/hxstatic/QuarnINIFilePath.h"

#include <exception>

#include "kq/vel/exception/Exception.h"
#include "kq/vel/osdep/FileSystem.h"
#include "kq/vel/osdep/Folders.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Files.h"

namespace {

using namespace kq::vel;

constexpr char16_t kFileName[] = u"quarn.ini";
constexpr ThrowSite kPublicLookupFailed{"GetQuarnINIFilePath", 49};

}  // namespace

AnsiString GetQuarnINIFilePath() {
  try {
    const WideString folder = osdep::JoinPath(osdep::GetPublicAppDataDir(), u"Quarn");
    const WideString path = osdep::JoinPath(folder, kFileName);
    if (osdep::IsExistingFile(path)) return AnsiString(path);
  } catch (const std::exception& error) {
    ReportUnexpectedException(error, kPublicLookupFailed.file, kPublicLookupFailed.line);
  }
  // This lies outside the try, so an exception from here reaches the caller.
  const auto windows = kq::platform::KnownFolderPath(kq::platform::KnownFolder::Windows);
  return AnsiString(osdep::JoinPath(WideString(windows.value_or(u"")), kFileName));
}
