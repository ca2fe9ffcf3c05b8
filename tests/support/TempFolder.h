#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kq::test {

// A new, empty folder, removed with all that it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // The folder, or `name` in it, as the library spells paths: Z:\tmp\folder\name.
  std::u16string path(std::u16string_view name = {}) const;
  // The folder as the standard library spells it.
  const std::filesystem::path& native() const { return native_; }

  // Whole files below the folder, named with forward slashes. `write` creates missing folders.
  void write(const std::filesystem::path& name, std::string_view content) const;
  std::string read(const std::filesystem::path& name) const;
  bool holds(const std::filesystem::path& name) const;

 private:
  std::filesystem::path native_;
};

}  // namespace kq::test
