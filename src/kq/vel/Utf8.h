#pragma once

#include <cstdint>
#include <string>

#include "kq/vel/TextView.h"

// The UTF-8 of the binary forms. It works on single UTF-16 units: a surrogate pair travels as two
// sequences of three bytes, a lone surrogate survives, and there are no sequences of four bytes.
// A null pointer counts as the empty text.
namespace kq::vel {

// Both throw InvalidSequence for malformed or truncated input.
std::u16string Utf8ToWide(const uint8_t* bytes, uint32_t count);
uint32_t Utf8ToWideLength(const uint8_t* bytes, uint32_t count);

std::string WideToUtf8(WideView text);
// Writes the Utf8Length(text) bytes, and no NUL, to `out`. Returns their end.
uint8_t* WideToUtf8(WideView text, uint8_t* out) noexcept;

// The number of bytes, counted up to the first unit that would take it above `ceiling`.
uint64_t Utf8Length(WideView text, uint64_t ceiling = UINT64_MAX) noexcept;

}  // namespace kq::vel
