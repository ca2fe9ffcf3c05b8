/*
 * Moves arrays between flat caller buffers and the FlexData inside a value. setArray narrows the
 * dimension sizes, multiplies them into an element count and assigns value_ last, so a failure
 * leaves the old value in place. dimensions and getArray check the stored type and shape before
 * they write to the caller. Strings take their own branch both ways, because the caller's buffer
 * then holds pointers to text instead of the elements themselves.
 */
#include <algorithm>
#include <span>

#include "client/data/DataTypes.h"
#include "client/data/QuarnData.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {
namespace {

using vel::AnsiString;
using vel::FlexData;
using vel::Vector;

// Multiplies the sizes up: 2, 3 and 4 give 2, 6, then 24. An empty list gives 1. A zero is looked
// for first, because sizes 70000, 70000 and 0 would otherwise bring 4,900,000,000 to ArraySize
// before the zero was reached.
uint32_t ElementCount(const Vector<uint32_t>& dimensions) {
  if (std::find(dimensions.begin(), dimensions.end(), 0) != dimensions.end()) return 0;
  uint32_t count = 1;
  // Widening one factor to 64 bits keeps the product of two 32-bit numbers from wrapping before
  // ArraySize sees it.
  for (const uint32_t size : dimensions) count = ArraySize(uint64_t{count} * size);
  return count;
}

Vector<AnsiString> CopiesOf(std::span<const char* const> texts) {
  Vector<AnsiString> copies;
  copies.reserve(static_cast<uint32_t>(texts.size()));
  // A null pointer among the texts is stored as an empty string.
  for (const char* text : texts) copies.emplace_back(text ? text : "");
  return copies;
}

}  // namespace

void QuarnData::setArray(QRBDataType type, const void* elements, uint64_t dimensionCount,
                         const uint64_t* sizes) {
  Require(type != QRBTypeEmpty, QRBErrorInvalidDataType);
  const uint32_t elementSize = DataTypeElementSize(type);
  Require(dimensionCount <= UINT32_MAX, QRBErrorInvalidDimensionCount);
  Vector<uint32_t> dimensions;
  for (const uint64_t size : std::span(sizes, dimensionCount))
    dimensions.push_back(ArraySize(size));
  const uint32_t count = ElementCount(dimensions);

  if (type == QRBTypeString) {
    const auto* texts = static_cast<const char* const*>(elements);
    value_ = VarData(FlexData(dimensions, CopiesOf({texts, count})));
  } else {
    const auto* first = static_cast<const uint8_t*>(elements);
    // The byte length passes through ArraySize as well: 6 elements of 8 bytes end 48 bytes after
    // the first.
    const uint8_t* last = first + ArraySize(uint64_t{count} * elementSize);
    value_ = VarData(FlexData(DataTypeToFdCode(type), dimensions, first, last));
  }
}

void QuarnData::dimensions(uint64_t dimensionCount, uint64_t* sizes) const {
  requireValue();
  const uint16_t storedCount = GetDimensionCount(value_);
  Require(storedCount != 0, QRBErrorNotAnArray);
  Require(dimensionCount == storedCount, QRBErrorInvalidDimensionCount);
  for (uint16_t i = 0; i < storedCount; ++i) sizes[i] = value_.asFlexData()->dimensionSize(i);
}

void QuarnData::getArray(QRBDataType type, void* elements, uint64_t count) const {
  Require(type != QRBTypeEmpty, QRBErrorDataEmpty);
  Require(type != QRBTypeStruct, QRBErrorInvalidDataType);
  bool isArray = false;
  const QRBDataType storedType = GetDataType(value_, &isArray);
  Require(isArray, QRBErrorNotAnArray);
  Require(storedType == type, QRBErrorInvalidDataType);
  const FlexData& array = *value_.asFlexData();
  Require(array.dimensionCount() != 0, QRBErrorNotAnArray);
  // The count covers all dimensions and has to match exactly: a 2 by 3 array is read with count 6.
  Require(array.elementCount() == count, QRBErrorInvalidArraySize);

  if (type == QRBTypeString) {
    auto* const strings = static_cast<char**>(elements);
    // The slots are nulled first, so that a failure while the texts are fetched leaves no stale
    // pointers with the caller.
    std::fill_n(strings, count, nullptr);
    Vector<AnsiString> texts;
    texts.reserve(array.elementCount());
    array.getStringArray(texts);
    NewCallerStrings(texts, strings);
  } else {
    auto* const first = static_cast<uint8_t*>(elements);
    array.getArrayData(DataTypeToFdCode(type), first, first + count * DataTypeElementSize(type));
  }
}

}  // namespace kq::client
