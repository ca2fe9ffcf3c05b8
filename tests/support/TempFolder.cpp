#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace kq::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  do {
    native_ = fs::temp_directory_path() / ("hoskel-" + std::to_string(random()));
  } while (!fs::create_directory(native_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(native_, ignored);
}

std::u16string TempFolder::path(std::u16string_view name) const {
  std::u16string path = (native_.has_root_name() ? u"" : u"Z:") + native_.u16string();
  std::replace(path.begin(), path.end(), u'/', u'\\');
  if (!name.empty()) path.append(u"\\").append(name);
  return path;
}

void TempFolder::write(const fs::path& name, std::string_view content) const {
  fs::create_directories((native_ / name).parent_path());
  std::ofstream(native_ / name, std::ios::binary) << content;
}

std::string TempFolder::read(const fs::path& name) const {
  std::ostringstream content;
  content << std::ifstream(native_ / name, std::ios::binary).rdbuf();
  return content.str();
}

bool TempFolder::holds(const fs::path& name) const { return fs::exists(native_ / name); }

}  // namespace kq::test
