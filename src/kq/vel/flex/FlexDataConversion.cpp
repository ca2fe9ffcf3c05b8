/*
 * Converts numbers between element types, for whole arrays and for single values. VisitElementType
 * turns a run-time type code into a compile-time type; it is applied to the target and then to the
 * source, which selects one convertArray for the pair. The single-value accessors take the same
 * path with a count of 1, so both follow the same rules for rounding and range.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdAccess.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {

namespace {

// Both powers are exact as doubles. The largest int64_t is not and would round up to 2^63, so the
// range checks use these as exclusive bounds.
constexpr double kTwoTo63 = 0x1p63;
constexpr double kTwoTo64 = 0x1p64;

// Calls `visit` with a number of the type that holds elements of that code.
template <class Visitor>
void VisitElementType(FdTypeCode code, Visitor visit) {
  // Bool8 shares int8_t, so it converts as the number in its byte.
  switch (code) {
    // clang-format off
    case FdTypeCode::Bool8:
    case FdTypeCode::Int8:   return visit(int8_t{});
    case FdTypeCode::UInt8:  return visit(uint8_t{});
    case FdTypeCode::Int16:  return visit(int16_t{});
    case FdTypeCode::UInt16: return visit(uint16_t{});
    case FdTypeCode::Int32:  return visit(int32_t{});
    case FdTypeCode::UInt32: return visit(uint32_t{});
    case FdTypeCode::Int64:  return visit(int64_t{});
    case FdTypeCode::UInt64: return visit(uint64_t{});
    case FdTypeCode::Single: return visit(float{});
    case FdTypeCode::Double: return visit(double{});
    default:                 throw WithLocation(InvalidArgument());
      // clang-format on
  }
}

// Drops the fraction and limits only what falls outside a wider integer, so narrow types wrap
// within it: 300.0 becomes 44 as int8_t, but 3e9 becomes 127. Unsigned types go through int64_t,
// so -1.0 becomes 255 as uint8_t.
template <class T>
T Truncate(double value) {
  if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(int32_t)) {
    // The bounds are one beyond the range and exclusive, because 2147483647.9 still truncates to a
    // valid int32_t.
    if (value > INT32_MIN - 1.0 && value < INT32_MAX + 1.0)
      return static_cast<T>(static_cast<int32_t>(value));
  } else {
    if (value >= -kTwoTo63 && value < kTwoTo63) return static_cast<T>(static_cast<int64_t>(value));
    // From 2^63 up the value no longer fits int64_t and is cast directly.
    if (std::is_same_v<T, uint64_t> && value > 0 && value < kTwoTo64) return static_cast<T>(value);
  }
  // NaN fails all the comparisons above and ends up here.
  if (std::isnan(value)) return 0;
  return value < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <class T, class S>
T Convert(S value) {
  if constexpr (std::is_integral_v<T> && std::is_floating_point_v<S>) {
    return Truncate<T>(value);
  } else if constexpr (std::is_floating_point_v<T> && std::is_same_v<S, uint64_t>) {
    // By way of the signed number, which rounds twice from 2^63 up.
    const auto wrapped = static_cast<T>(static_cast<int64_t>(value));
    // Values from 2^63 up come out negative and are shifted back: 2^63 wraps to -2^63, and adding
    // 2^64 restores it.
    return wrapped < 0 ? wrapped + static_cast<T>(kTwoTo64) : wrapped;
  } else {
    return static_cast<T>(value);
  }
}

}  // namespace

template <class T, class S>
void FlexData::convertArray(uint32_t count, const void* source, void* target) {
  if constexpr (std::is_same_v<T, S>) {
    // memcpy must not be given null pointers even for 0 bytes, and an empty array may come with
    // them.
    if (count != 0) std::memcpy(target, source, count * sizeof(T));
  } else {
    for (size_t i = 0; i < count; ++i) {
      S from;
      // Copied through locals because neither buffer need be aligned for its element type.
      std::memcpy(&from, static_cast<const uint8_t*>(source) + i * sizeof from, sizeof from);
      const T to = Convert<T>(from);
      std::memcpy(static_cast<uint8_t*>(target) + i * sizeof to, &to, sizeof to);
    }
  }
}

template <class T>
void FlexData::convertElementsTo(uint32_t count, FdTypeCode sourceType, const void* source,
                                 void* target) {
  VisitElementType(sourceType, [=]<class S>(S) { convertArray<T, S>(count, source, target); });
}

// The place of each side makes no difference here; both are read and written bytewise. An
// unsupported code throws before an element is written.
void FlexData::convertElements(uint32_t count, FdTypeCode sourceType, ElementPlace /*sourcePlace*/,
                               const void* source, FdTypeCode targetType,
                               ElementPlace /*targetPlace*/, void* target) {
  VisitElementType(targetType,
                   [=]<class T>(T) { convertElementsTo<T>(count, sourceType, source, target); });
}

void FlexData::expectConvertible(FdTypeCode code) {
  // The visitor does nothing, which leaves just the throw for codes that have no number type.
  VisitElementType(code, [](auto) {});
}

template <class T>
T FlexData::asNumber() const {
  const FdTypeCode code = typeCode();
  if (!fd::IsNumeric(code)) throw WithLocation(InvalidArgument());
  // The type entry alone doesn't prove that the data is long enough for its type, so this precedes
  // the read.
  fd::Require(fd::FixedDataSize(code) <= dataSize_);
  T number{};
  convertElementsTo<T>(1, code, data_, &number);
  return number;
}

int8_t FlexData::asInt8() const { return asNumber<int8_t>(); }
uint8_t FlexData::asUInt8() const { return asNumber<uint8_t>(); }
int16_t FlexData::asInt16() const { return asNumber<int16_t>(); }
uint16_t FlexData::asUInt16() const { return asNumber<uint16_t>(); }
int32_t FlexData::asInt32() const { return asNumber<int32_t>(); }
uint32_t FlexData::asUInt32() const { return asNumber<uint32_t>(); }
int64_t FlexData::asInt64() const { return asNumber<int64_t>(); }
uint64_t FlexData::asUInt64() const { return asNumber<uint64_t>(); }
float FlexData::asSingle() const { return asNumber<float>(); }
double FlexData::asDouble() const { return asNumber<double>(); }

}  // namespace kq::vel
