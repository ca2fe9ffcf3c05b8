#pragma once

#include <cstdint>

#include "hoskel.h"
#include "kq/vel/flex/FdTypeCode.h"
#include "quarn/hxstatic/VarData.h"

// The API's data types, and how they stand to the types of values. A type that has no counterpart
// throws QRBErrorInvalidDataType.
namespace kq::client {

vel::FdTypeCode DataTypeToFdCode(QRBDataType type);
QRBDataType FdCodeToDataType(vel::FdTypeCode code);

// What one element takes in a caller's buffer. QRBErrorDataEmpty for QRBTypeEmpty.
uint32_t DataTypeElementSize(QRBDataType type);

// For an array, the type of its elements. Waveforms have none.
QRBDataType GetDataType(const VarData& value, bool* isArray = nullptr);

// 0 for all but an array.
uint16_t GetDimensionCount(const VarData& value);

// Null for a value of any other kind.
inline const vel::FlexData* FlexDataOf(const VarData& value) {
  return value.is(VarDataType::FlexData) ? value.asFlexData() : nullptr;
}

// Converts the value unless it is a FlexData. Null becomes an empty one where that is allowed, and
// is QRBErrorDataEmpty elsewhere.
const vel::FlexData& EnsureFlexDataValue(VarData& value, bool allowEmpty);

// A caller's count or size as a value holds it, or QRBErrorInvalidArraySize.
uint32_t ArraySize(uint64_t size);

}  // namespace kq::client
