#include "platform/posix/Home.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/posix/Errno.h"

namespace kq::platform {
namespace {

// A variable that is set but empty counts as missing.
const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

std::string UserFolder() {
  if (const char* folder = Setting("HOME")) return folder;

  std::array<char, 4096> texts{};
  passwd entry{};
  passwd* found = nullptr;
  getpwuid_r(geteuid(), &entry, texts.data(), texts.size(), &found);
  return found ? found->pw_dir : "";
}

std::string ConfiguredHome() {
  if (const char* home = Setting("HOSKEL_HOME")) return home;
  if (const char* data = Setting("XDG_DATA_HOME")) return std::string(data) + "/hoskel";
  return UserFolder() + "/.local/share/hoskel";
}

}  // namespace

std::string Home() {
  // Paths are built on this one, and MakeDirectoryPath refuses the components "." and "..".
  std::error_code ignored;
  std::filesystem::path path = ConfiguredHome();
  if (path.is_relative()) path = std::filesystem::current_path(ignored) / path;
  std::string home = path.lexically_normal();
  while (home.size() > 1 && home.ends_with('/')) home.pop_back();
  return home;
}

std::optional<std::string> MakeHomeFolder(std::string_view name) {
  std::string folder = Home();
  if (!name.empty()) folder.append("/").append(name);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) return folder;
  // A file where a folder of the path should be, which a file's path would report as not found.
  Fail(error == std::errc::not_a_directory ? kErrorNotADirectory : ErrorFromErrno(error.value()));
  return std::nullopt;
}

}  // namespace kq::platform
