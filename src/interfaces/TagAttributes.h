#pragma once

#include <cstdint>

// A variable is a monad of the class "Tag". Its attributes are a Dictionary whose keys are Numbers:
// `attributes.contains(VarData(tag::kValue))`.
namespace kq::tag {

inline constexpr char16_t kClassName[] = u"Tag";

// Whole Numbers from 0 to kNoLimit.
inline constexpr uint32_t kVersion = 10;
inline constexpr uint32_t kValueLimit = 50;
inline constexpr uint32_t kArrayLimit = 51;
inline constexpr uint32_t kWaveformLimit = 52;
inline constexpr uint32_t kBufferCount = 113;
inline constexpr uint32_t kBufferLimit = 114;

inline constexpr uint32_t kText = 62;    // Narrow or wide.
inline constexpr uint32_t kValue = 104;  // Of any kind: what the variable starts with.
inline constexpr uint32_t kFlag = 115;   // A Bool.

inline constexpr uint32_t kNoLimit = 0xFFFFFFFF;

}  // namespace kq::tag
