#include "network/wire/ValueFrame.h"

#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdAccess.h"
#include "kq/vel/flex/FdMeasure.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::wire {
namespace {

using Type = VarDataType;

// What the library's objects take beyond the bytes that they hold, with the allocator's share: a
// value's own 16 bytes, the object behind one that is no number, a further block that such an
// object holds, a dictionary's node for each entry, and a vector's place for each element with
// room to grow.
constexpr uint64_t kValueCost = sizeof(VarData);
constexpr uint64_t kObjectCost = 96;
constexpr uint64_t kBlockCost = 32;
constexpr uint64_t kEntryCost = 80;
constexpr uint64_t kElementCost = 2 * sizeof(VarData);

// The value's size would pass the limit: nothing more needs to be read.
struct TooLarge {};

// The steps of the library's reader of the compact form, with its limits, but counting instead of
// building.
class Walker {
 public:
  Walker(const uint8_t* first, const uint8_t* end) : cursor_(first), end_(end) {}

  const uint8_t* cursor() const { return cursor_; }
  uint64_t size() const { return size_; }

  void value(uint32_t depth) {
    // The outermost value's own object is left out, so that a value of the largest size with no
    // others inside passes.
    const uint64_t object = depth == 0 ? 0 : kObjectCost;
    if (depth != 0) add(kValueCost);
    switch (static_cast<Type>(read<uint32_t>())) {
      case Type::Empty:
      case Type::Null:
      case Type::Reserved8:
      case Type::Reserved11:
        return;
      case Type::Bool:
        return skip(sizeof(uint8_t));
      case Type::Number:
      case Type::DateTime:
      case Type::UInt64:
        return skip(sizeof(uint64_t));
      case Type::Opaque32:
        return skip(sizeof(uint32_t));
      case Type::Timestamp:
      case Type::TimeValue:
        add(object);
        return skip(vel::AbsTime::kSerializedSize);
      case Type::AnsiString:
      case Type::Raw:
        return counted(sizeof(uint8_t), object);
      case Type::UnicodeString:
        return counted(sizeof(char16_t), object);
      case Type::Cell:
        add(object);
        skip(2 * sizeof(uint16_t));
        return value(inside(depth));
      case Type::Dictionary:
        add(object);
        return dictionary(inside(depth));
      case Type::Vector:
        add(object);
        return vector(inside(depth));
      case Type::SkippedBlock:
        return skippedBlock();
      case Type::GXVariant:
        counted(sizeof(uint16_t), object);
        return counted(sizeof(uint8_t), kBlockCost);
      case Type::FlexData:
        return flexData(object);
    }
    throw WithLocation(vel::DeserializationError());
  }

 private:
  template <class T>
  T read() {
    return vel::Deserialize<T>(cursor_, end_);
  }
  void skip(size_t count) { vel::DeserializeBytes(count, cursor_, end_); }

  void add(uint64_t cost) {
    size_ += cost;
    if (size_ > kMaxDecodedSize) throw TooLarge();
  }

  static uint32_t inside(uint32_t depth) {
    if (depth == kMaxVarDataNesting) throw WithLocation(vel::DeserializationError());
    return depth + 1;
  }

  // A count, and then that many units.
  void counted(size_t unit, uint64_t object) {
    const size_t bytes = read<uint32_t>() * unit;
    add(object + bytes);
    skip(bytes);
  }

  void dictionary(uint32_t depth) {
    for (auto left = read<uint32_t>(); left != 0; --left) {
      add(kEntryCost);
      value(depth);
      value(depth);
    }
  }

  void vector(uint32_t depth) {
    for (auto left = read<uint32_t>(); left != 0; --left) {
      add(kElementCost);
      value(depth);
    }
  }

  void skippedBlock() {
    // The format takes the product modulo 2^32.
    auto size = read<uint32_t>();
    size *= read<uint32_t>();
    size *= read<uint32_t>();
    skip(size);
  }

  // As FlexData reads itself: an empty one is its length word alone, and the padding of an odd
  // length may be missing at the very end.
  void flexData(uint64_t object) {
    const uint8_t* const first = cursor_;
    vel::EnsureReadable(sizeof(uint32_t), first, end_);
    const auto length = read<uint32_t>();
    if (length == 0) return add(object);
    vel::EnsureReadable(length, first, end_);
    add(object + vel::fd::RoundEven(length));
    try {
      vel::fd::CheckBuffer(first, end_);
    } catch (const vel::Exception&) {
      throw WithLocation(vel::DeserializationError());
    }
    cursor_ = first + std::min<ptrdiff_t>(vel::fd::RoundEven(length), end_ - first);
  }

  const uint8_t* cursor_;
  const uint8_t* const end_;
  uint64_t size_ = 0;
};

}  // namespace

std::optional<uint64_t> DecodedSize(ValueBytes bytes) {
  Walker walker(bytes.data(), bytes.data() + bytes.size());
  try {
    walker.value(0);
  } catch (const vel::Exception&) {
    return std::nullopt;
  } catch (const TooLarge&) {
    return std::nullopt;
  }
  if (walker.cursor() != bytes.data() + bytes.size()) return std::nullopt;
  return walker.size();
}

}  // namespace kq::wire
