#pragma once

#include <cstdint>

// A variable is a monad of the class "Tag". Its attributes are a Dictionary whose keys are Numbers:
// `attributes.contains(VarData(tag::kValue))`.
namespace kq::tag {

inline constexpr char16_t kClassName[] = u"Tag";

// Whole Numbers from 0 to kNoLimit.
inline constexpr uint32_t kVersion = 10;
inline constexpr uint32_t kMaxValues = 50;
inline constexpr uint32_t kMaxElements = 51;
inline constexpr uint32_t kMaxWaveformPoints = 52;
inline constexpr uint32_t kBufferedValues = 113;
inline constexpr uint32_t kBufferedBytes = 114;

inline constexpr uint32_t kDescription = 62;    // A text.
inline constexpr uint32_t kValue = 104;         // Of any kind: what the variable starts with.
inline constexpr uint32_t kSingleWriter = 115;  // A Bool.

inline constexpr uint32_t kNoLimit = 0xFFFFFFFF;

}  // namespace kq::tag
