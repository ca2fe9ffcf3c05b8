#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// COM error information: what a failed call into a companion leaves with the calling thread.
namespace kq::platform {

struct ErrorInformation {
  std::u16string description;
  std::u16string source;
  std::array<uint8_t, 16> interfaceId{};  // The bytes of a Guid.
  uint32_t helpContext = 0;
  std::u16string helpFile;
};

// Replaces the thread's information. Without memory for it, the thread is left with none.
void SetErrorInformation(const ErrorInformation& information) noexcept;
void ClearErrorInformation() noexcept;

// Leaves the thread with none. The texts are empty unless every field could be read.
std::optional<ErrorInformation> TakeErrorInformation();

}  // namespace kq::platform
