#pragma once

#include <optional>

#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/VarData.h"

// Between plain values and FlexData, keeping the type; docs/vardata.md has the table.
namespace kq::values {

// Throws UnableToConvert for a value that no FlexData stands for, and SyntaxError for an array that
// would be nested too deeply to be read.
vel::FlexData ToFlexData(const VarData& value);

// The inverse for a scalar, also one inside Variants; nothing for any other value.
std::optional<VarData> PlainValue(const vel::FlexData& value);

// Of a scalar, also one that has no plain value because a double would round it; else 0.
double NumericValue(const vel::FlexData& value);

}  // namespace kq::values
