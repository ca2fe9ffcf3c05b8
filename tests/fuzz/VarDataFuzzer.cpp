// Reads the input as a VarData in each form and as a frame. What was read must write back, read the
// same again, and convert to every kind.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/Require.h"
#include "kq/vel/exception/Exceptions.h"
#include "quarn/hxstatic/VarData.h"

namespace {

using kq::test::Require;
using Type = VarDataType;

std::vector<uint8_t> Written(const VarData& value, bool compact) {
  // The buffer has just the announced size, so a value that writes less leaves the cursor short of
  // the end and fails the check below.
  const uint32_t size = value.unframedSize(compact);
  std::vector<uint8_t> bytes(size);
  uint8_t* cursor = bytes.data();
  value.serialize(cursor, cursor + size, size, compact);
  Require(cursor == bytes.data() + size, "a value fills the size that it announces");
  return bytes;
}

void CheckRoundTrip(const VarData& value, bool compact) {
  const std::vector<uint8_t> bytes = Written(value, compact);
  uint32_t consumed = 0;
  const VarData again = VarData::fromBytes(bytes.data(), bytes.size(), consumed, compact);
  Require(consumed == bytes.size(), "all that was written is read");
  Require(again == value, "what was written reads as an equal value");
  // Equality of the values is not enough here: the second writing must match the first byte for
  // byte, so the written form is stable.
  Require(Written(again, compact) == bytes, "what was read again writes the same bytes");
}

void CheckConversions(const VarData& value) {
  for (const Type target : {Type::Bool, Type::Number, Type::AnsiString, Type::UnicodeString,
                            Type::Raw, Type::Timestamp, Type::GXVariant, Type::FlexData}) {
    // Each conversion starts from a fresh copy, so no target sees the result of the one before it.
    VarData converted = value;
    try {
      converted.changeType(target);
    } catch (const kq::vel::Exception&) {
      // For the other six targets an exception is itself a finding, whatever the value holds.
      Require(target == Type::GXVariant || target == Type::FlexData, "only wrapping can fail");
      Require(converted == value, "a failed conversion changes nothing");
      continue;
    }
    Require(converted.is(target), "a conversion reaches its target");
    CheckRoundTrip(converted, VarData::kCompact);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const bool compact : {VarData::kCompact, VarData::kFull}) {
    VarData value;
    const uint8_t* cursor = data;
    try {
      value.deserialize(cursor, data + size, compact);
    } catch (const kq::vel::DeserializationError&) {
      // Goes on instead of returning, because bytes that are no compact value may still be a full
      // one. An exception of another kind is not caught and ends the run.
      continue;
    }
    Require(cursor <= data + size, "a value ends within the input");
    // Both forms are checked whichever one the value was read from.
    CheckRoundTrip(value, VarData::kCompact);
    CheckRoundTrip(value, VarData::kFull);
    CheckConversions(value);
  }

  // Starts again at the first byte, now as a frame. No exception is expected, so one thrown here
  // ends the run.
  const uint8_t* cursor = data;
  VarData().deserializeFramedOrNull(cursor, size);
  Require(cursor <= data + size, "a frame ends within the input");
  return 0;
}
