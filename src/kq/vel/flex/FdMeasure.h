#pragma once

#include <cstdint>

#include "kq/vel/flex/FdEntries.h"
#include "kq/vel/flex/FlexData.h"

// Measuring data by its descriptor, and checking whole buffers. What is malformed, or larger than a
// u32 can count, throws SyntaxError.
namespace kq::vel::fd {

// How many arrays, clusters, variants and attributes may enclose a value.
constexpr uint32_t kMaxNesting = 128;
constexpr uint16_t kMaxWordLength = 32768;

// The bytes that hold a fixed-point number: 1, 2, 4, 8, 16 ...
uint32_t FixedPointBytes(uint16_t wordLength);
FixedPointFormat ReadFixedPointFormat(const uint8_t* typeEntry, const uint8_t* end);

// The product of the u32 sizes at `dimensions`: 1 for none, and 2^32 for any beyond 32 bits.
uint64_t DimensionProduct(const uint8_t* dimensions, uint16_t count, const uint8_t* end);

// The size of the data at `data`, which may itself reach beyond `end`; 0 when `data` is `end`. With
// a null `data`, the size that follows from the descriptor alone.
uint32_t DataSize(const uint8_t* descriptor, const uint8_t* data, const uint8_t* end);

// Moves both positions past one element of a cluster. `out`, when given, becomes that element.
void NextClusterElement(const uint8_t*& element, const uint8_t*& data, const uint8_t* end,
                        FlexData* out);

// A value that has been checked.
struct Parts {
  ByteView descriptor;
  ByteView data;  // as much as the descriptor calls for, without the padding at its end
};

// Checks all of the non-empty buffer at `first`, nested values included, in a time proportional to
// its length at most. `depth` is the number of values that will enclose it.
Parts CheckBuffer(const uint8_t* first, const uint8_t* end, uint32_t depth = 0);

// The buffer that stands for a value inside another: that of NoValue for an empty one, or for none.
ByteView NestedForm(const FlexData* value);
// CheckBuffer of that form, so that we never build what a reader would refuse.
Parts CheckNested(const FlexData* value, uint32_t depth);

}  // namespace kq::vel::fd
