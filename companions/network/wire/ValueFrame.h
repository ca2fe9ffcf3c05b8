#pragma once

#include <cstdint>
#include <optional>

#include "network/wire/Messages.h"

// A value checked by its frame: one pass over its bytes, in linear time, building nothing. It
// accepts exactly what the library's reader of the compact form accepts, so an engine never passes
// on what would end a subscriber's connection.
namespace kq::wire {

// The most memory that a value may take once decoded. The writer's library and the engine refuse a
// larger one as they refuse one of more than kMaxValueSize bytes, so that no subscriber can be made
// to hold more.
constexpr uint64_t kMaxDecodedSize = 256 << 20;

// The memory that decoding `bytes` would take, as a little more than the library's value objects
// take, less the outermost value's own object: nothing when they hold no value, more than one, or
// one that decodes to over kMaxDecodedSize.
std::optional<uint64_t> DecodedSize(ValueBytes bytes);

// Whether `bytes` hold one value that may be passed on.
inline bool HoldsValue(ValueBytes bytes) { return DecodedSize(bytes).has_value(); }

}  // namespace kq::wire
