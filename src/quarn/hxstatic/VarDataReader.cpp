/*
 * Rebuilds values from their serialised bytes. Reader parses one value at a cursor of its own and
 * calls itself for the contents of a Cell, Dictionary or Vector. The public functions around it
 * handle frames, commit the value and move the caller's cursor. Bad input raises
 * DeserializationError, which deserializeFramedOrNull() turns into Null and fromBytes() into its
 * own exception.
 */
#include <algorithm>
#include <utility>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/NumericCast.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"
#include "quarn/hxstatic/VarData.h"

using kq::vel::DeserializationError;
using kq::vel::Deserialize;
using kq::vel::DeserializeBytes;
using Type = VarDataType;

// Nothing is sized by a count in the input before the bytes that it counts have been seen.
class VarData::Reader {
 public:
  Reader(const uint8_t* first, const uint8_t* end, bool compact)
      : cursor_(first), end_(end), compact_(compact) {}

  const uint8_t* cursor() const { return cursor_; }

  // `depth` is the number of containers around the value.
  VarData value(uint32_t depth) {
    const auto typeWord = read<uint32_t>();
    const auto type = static_cast<Type>(typeWord);
    switch (type) {
      case Type::Empty:
      case Type::Null:
      case Type::Reserved8:
      case Type::Reserved11:
        // The full form stores eight payload bytes even for these kinds, and the compact form
        // stores none.
        return withTypeWord(typeWord, withPayload(type, compact_ ? 0 : read<uint64_t>()));
      case Type::Bool:
        return withTypeWord(typeWord, withPayload(type, read<bool>()));
      case Type::Number:
      case Type::DateTime:
      case Type::UInt64:
        return withTypeWord(typeWord, withPayload(type, read<uint64_t>()));
      case Type::Opaque32:
        return withTypeWord(typeWord, opaque32());
      case Type::Timestamp:
      case Type::TimeValue:
        // Both kinds are built as a Timestamp; withTypeWord() then makes it a TimeValue if the
        // input says so.
        return withTypeWord(typeWord, newTimestamp(read<kq::vel::AbsTime>()));
      case Type::AnsiString: {
        const auto length = read<uint32_t>();
        return {reinterpret_cast<const char*>(take(length)), length};
      }
      case Type::UnicodeString: {
        // The count is in 16-bit units, so 3 means 6 bytes. take() moves cursor_ past them, which
        // is why cursor_ can serve as their end below.
        const uint8_t* units = take(read<uint32_t>() * sizeof(char16_t));
        return VarData(kq::vel::BytesToWideString(units, cursor_));
      }
      case Type::Raw: {
        const auto length = read<uint32_t>();
        return newRaw(take(length), length);
      }
      case Type::Cell:
        return cell(inside(depth));
      case Type::Dictionary:
        return dictionary(inside(depth));
      case Type::Vector:
        return vector(inside(depth));
      case Type::SkippedBlock:
        return skippedBlock();
      // These two hold no VarData, so the depth can't start anew inside them. Each has a limit of
      // its own.
      case Type::GXVariant:
        return adopt(type, DeserializeVarDataGXVariant(&cursor_, end_));
      case Type::FlexData:
        return readFlexData(cursor_, end_);
    }
    // Reached only by a type word that matches no case, since each case returns.
    throw WithLocation(DeserializationError());
  }

 private:
  template <class T>
  T read() {
    return Deserialize<T>(cursor_, end_);
  }
  const uint8_t* take(size_t count) { return DeserializeBytes(count, cursor_, end_); }

  // Restores the whole word, with the number format that withPayload() wasn't given. The word must
  // agree with how `value` was built, because its guts bit decides whether the payload is released
  // as a pointer.
  static VarData withTypeWord(uint32_t typeWord, VarData value) {
    value.typeWord_ = typeWord;
    return value;
  }

  // Bounds the recursion, so that deeply nested input raises an error before it can exhaust the
  // stack.
  static uint32_t inside(uint32_t depth) {
    if (depth == kMaxVarDataNesting) throw WithLocation(DeserializationError());
    return depth + 1;
  }

  VarData opaque32() {
    const auto number = read<uint32_t>();
    // The full form pads the number to eight bytes.
    if (!compact_) take(sizeof(uint32_t));
    return withPayload(Type::Opaque32, number);
  }

  VarData cell(uint32_t depth) {
    const auto first = read<uint16_t>();
    const auto second = read<uint16_t>();
    return newCell(first, second, value(depth));
  }

  VarData dictionary(uint32_t depth) {
    VarData entries = newDictionary();
    for (auto left = read<uint32_t>(); left != 0; --left) {
      // Read in a statement of its own: the order in which arguments are evaluated is unspecified,
      // and the key comes first in the input. When a key occurs twice, the later value wins.
      VarData key = value(depth);
      entries.insert(std::move(key), value(depth));
    }
    return entries;
  }

  VarData vector(uint32_t depth) {
    // Starts without guts, which is how an empty Vector looks; setElement() creates them for the
    // first element.
    VarData elements = adopt(Type::Vector, nullptr);
    const auto count = read<uint32_t>();
    for (uint32_t i = 0; i < count; ++i) elements.setElement(i, value(depth));
    return elements;
  }

  VarData skippedBlock() {
    // The format takes the product modulo 2^32.
    auto size = read<uint32_t>();
    size *= read<uint32_t>();
    size *= read<uint32_t>();
    // Factors of 2, 3 and 4 skip 24 bytes; 65536, 65536 and 1 wrap to 0 and skip none. The content
    // is dropped and the value reads as Null.
    take(size);
    return {};
  }

  const uint8_t* cursor_;
  const uint8_t* const end_;
  const bool compact_;
};

void VarData::deserialize(const uint8_t*& cursor, const uint8_t* end, bool compact) {
  // The reader has its own cursor, so a failure leaves both the value and the caller's cursor as
  // they were.
  Reader reader(cursor, end, compact);
  *this = reader.value(0);
  cursor = reader.cursor();
}

void VarData::deserializeFramed(const uint8_t*& cursor, const uint8_t* end, bool compact) {
  // Points past the length after the first read, and past the whole frame after the second.
  const uint8_t* frameEnd = cursor;
  const auto length = Deserialize<uint32_t>(frameEnd, end);
  const uint8_t* first = DeserializeBytes(length, frameEnd, end);
  deserialize(first, frameEnd, compact);
  // Goes to the end of the frame even if the value took fewer bytes. A Number has a length of 12,
  // its type word included, and moves the cursor by 16.
  cursor = frameEnd;
}

void VarData::deserializeFramedOrNull(const uint8_t*& cursor, uint32_t available) {
  const uint8_t* const end = cursor + available;
  try {
    deserializeFramed(cursor, end, kCompact);
  } catch (const DeserializationError&) {
    // The failed call left the cursor at the length, so it can be read again. With 10 bytes
    // available and a length of 50, the cursor passes the length and then the 6 bytes that remain.
    // Fewer than four bytes hold no length, and the cursor stays.
    if (available >= sizeof(uint32_t)) {
      const auto length = Deserialize<uint32_t>(cursor, end);
      cursor += std::min<ptrdiff_t>(length, end - cursor);
    }
    clear();
  }
}

VarData VarData::fromBytes(const uint8_t* bytes, uint32_t length, uint32_t& consumed,
                           bool compact) {
  try {
    VarData value;
    const uint8_t* cursor = bytes;
    value.deserialize(cursor, bytes + length, compact);
    // Bytes after the value are no error; `consumed` tells the caller where they begin.
    consumed = kq::vel::NumericCast<uint32_t>(cursor - bytes);
    return value;
  } catch (const DeserializationError&) {
    consumed = 0;
    throw DeserializationErrorException();
  }
}
