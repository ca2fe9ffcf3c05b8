#include "support/System.h"

#include <windows.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace kq::test {

bool IsWindows() { return true; }

// The values that SetEnvironment replaced, each before its first change.
std::map<std::string, std::optional<std::string>>& EarlierValues() {
  static auto& values = *new std::map<std::string, std::optional<std::string>>;
  return values;
}

void SetEnvironment(const std::string& name, const std::string& value) {
  const char* earlier = std::getenv(name.c_str());
  EarlierValues().try_emplace(name, earlier ? std::optional<std::string>(earlier) : std::nullopt);
  _putenv_s(name.c_str(), value.c_str());
}

void RestoreEnvironment() {
  for (const auto& [name, value] : EarlierValues()) {
    if (value)
      _putenv_s(name.c_str(), value->c_str());
    else
      _putenv_s(name.c_str(), "");
  }
  EarlierValues().clear();
}

bool LimitFileSize(std::optional<uint64_t> /*bytes*/) { return false; }

bool LimitDescriptors(std::optional<uint64_t>) { return false; }

bool DropPrivileges() { return false; }

std::optional<uint64_t> ResidentBytes(int) { return std::nullopt; }

std::optional<uint64_t> HeapBytesInUse() { return std::nullopt; }

bool KeepOnOneProcessor(std::thread::native_handle_type) { return false; }

bool RunFirstInFirstOut(std::thread::native_handle_type, int) { return false; }

bool RunTakingTurns(std::thread::native_handle_type) { return false; }

std::filesystem::path ThisProgram() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

std::filesystem::path BuiltProgram(const std::string& name) {
  return ThisProgram().replace_filename(name + ".exe");
}

void EnterScratchMachine(const std::filesystem::path& folder) {
  if (!std::getenv("HOSKEL_SCRATCH_PREFIX"))
    throw std::runtime_error("the tests clear Hoskel's registry keys: use scripts/test windows");
  // A crash ends the test, rather than waiting in a debugger.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvanta");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Orvanta");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\Orvanta");
  const std::wstring& path = folder.native();
  RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Orvanta\\Common\\Installer", L"KQPUBAPPDATADIR",
                  REG_SZ, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
}

}  // namespace kq::test
