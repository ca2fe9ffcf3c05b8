#pragma once

#include <array>
#include <cstddef>

namespace kq::dorvik::config::qcs {

// The values under kQcsRegistryKey.
enum class QcsValue {
  CurrentQcsPath,
  CurrentQcsVersion,
  SelfRegisteredQcsPath,
  SelfRegisteredQcsVersion,
  CurrentPath,
  CurrentVersion,
  Command,
  SelfRegisteredPath,
  SelfRegisteredVersion,
  SelfRegisteredCommand,
};

// What the registry says about the database's installation. An empty text is an absent value.
class QcsRegistry {
 public:
  // With the NUL. A longer value counts as absent.
  static constexpr size_t kPathRoom = 260;
  static constexpr size_t kVersionRoom = 16;

  struct Text {
    std::array<char16_t, kPathRoom> wide{};
    std::array<char, kPathRoom> narrow{};
  };

  // Reads the values. An absent one takes that of its more general counterpart.
  void read();

  const Text& operator[](QcsValue value) const { return texts_[static_cast<size_t>(value)]; }

 private:
  Text& at(QcsValue value) { return texts_[static_cast<size_t>(value)]; }

  std::array<Text, static_cast<size_t>(QcsValue::SelfRegisteredCommand) + 1> texts_;
};

}  // namespace kq::dorvik::config::qcs
