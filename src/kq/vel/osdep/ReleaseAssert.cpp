#include "kq/vel/osdep/ReleaseAssert.h"

#include <cstdio>
#include <optional>

#include "kq/vel/osdep/CriticalSection.h"
#include "kq/vel/osdep/InternalEventLog.h"
#include "kq/vel/osdep/RegKey.h"
#include "kq/vel/osdep/TimeConversion.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"
#include "platform/Thread.h"

namespace kq::vel::osdep {
namespace {

constexpr uint32_t kShowMessageBox = 1;
constexpr uint32_t kShowInLog = 2;
constexpr uint32_t kAssertPriority = 1000;
constexpr size_t kMessageBoxTextSize = 1000;

struct Settings {
  uint32_t show = 0;
  uint32_t rows = 1000;
};

Settings ReadSettings() {
  Settings settings;
  try {
    const RegKey key(RegKey::LocalMachine, u"Common\\VEL Shared");
    ReadRegistryDWORD(key, u"ShowReleaseAsserts", settings.show);
    if (settings.show == kShowInLog) {
      ReadRegistryDWORD(key, u"ReleaseAssertLogFileSize", settings.rows);
    }
  } catch (const Exception&) {
    // Most machines don't have the key.
  }
  return settings;
}

void ShowAssert(const char* message, const char* file, uint32_t line) {
  const auto program = platform::ExecutablePath();
  const AnsiString module = program ? AnsiString(*program) : AnsiString("<unknown>");
  char text[kMessageBoxTextSize];
  std::snprintf(text, sizeof text,
                "An unexpected condition occurred. Contact Orvanta with this information.\n"
                "    Module: %s:\n    File: %s\n    Line: %d\n\n    Message: %s\n",
                module.c_str(), Printable(file), static_cast<int>(line), Printable(message));
  ShowMessageBoxOnThread(
      nullptr, text, "Unexpected Program Condition!",
      platform::kBoxWarningIcon | platform::kBoxSystemModal | platform::kBoxFromService);
}

struct ProcessLog {
  CriticalSection lock;
  std::optional<InternalEventLog> log;  // Guarded by lock.
};

}  // namespace

void ReleaseAssertFailed(const char* /*condition*/, const char* message, const char* file,
                         uint32_t line) noexcept {
  try {
    const Settings settings = ReadSettings();
    if (settings.show == kShowMessageBox) {
      ShowAssert(message, file, line);
    } else if (settings.show == kShowInLog) {
      if (const auto program = platform::ExecutablePath()) {
        LogReleaseAssert(message, program->c_str(), file, line, settings.rows);
      }
    }
  } catch (const std::exception&) {
    // There is nowhere left to report a failure to report.
  }
}

void LogReleaseAssert(const char* message, const char16_t* modulePath, const char* file,
                      uint32_t line, uint32_t rows) noexcept {
  try {
    // Never destroyed, as other threads may report while the process exits. Nothing is buffered.
    static ProcessLog& process = *new ProcessLog;
    const CriticalSectionGuard guard(process.lock);
    if (!process.log) {
      const WideString path = GetEventLogPath(modulePath);
      if (path.empty()) return;
      process.log.emplace(path, rows, 0);
    }
    process.log->writeEntry(GetCurrentAbsTime(), kAssertPriority, file, line, message);
  } catch (const std::exception&) {
    // The entry is lost. If the log could not be set up, the next entry tries again.
  }
}

uint32_t ShowMessageBoxOnThread(void* owner, const char* text, const char* caption,
                                uint32_t flags) noexcept {
  auto show = [&] { return platform::ShowMessageBox(owner, text, caption, flags); };
  const platform::ThreadHandle thread = platform::StartThread(
      [](void* argument) { return (*static_cast<decltype(show)*>(argument))(); }, &show);
  return thread ? platform::JoinThread(thread) : 0;
}

void ReadRegistryDWORD(const RegKey& key, const char16_t* name, uint32_t& value) {
  value = key.getDWORD(name, value);
}

}  // namespace kq::vel::osdep
