#include "client/data/DataTypes.h"

#include "client/Errors.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {
namespace {

using vel::FdTypeCode;
using Format = VarDataNumberFormat;

struct FdCounterpart {
  QRBDataType type;
  FdTypeCode code;
};

constexpr FdCounterpart kFdCounterparts[] = {
    {QRBTypeInt8, FdTypeCode::Int8},      {QRBTypeUInt8, FdTypeCode::UInt8},
    {QRBTypeInt16, FdTypeCode::Int16},    {QRBTypeUInt16, FdTypeCode::UInt16},
    {QRBTypeInt32, FdTypeCode::Int32},    {QRBTypeUInt32, FdTypeCode::UInt32},
    {QRBTypeInt64, FdTypeCode::Int64},    {QRBTypeUInt64, FdTypeCode::UInt64},
    {QRBTypeSingle, FdTypeCode::Single},  {QRBTypeDouble, FdTypeCode::Double},
    {QRBTypeBool, FdTypeCode::Bool8},     {QRBTypeString, FdTypeCode::String},
    {QRBTypeStruct, FdTypeCode::Cluster},
};

QRBDataType TypeOfNumber(Format format) {
  switch (format) {
    // clang-format off
    case Format::Double: return QRBTypeDouble;
    case Format::Single: return QRBTypeSingle;
    case Format::Int8:   return QRBTypeInt8;
    case Format::Int16:  return QRBTypeInt16;
    case Format::Int32:  return QRBTypeInt32;
    case Format::UInt8:  return QRBTypeUInt8;
    case Format::UInt16: return QRBTypeUInt16;
    case Format::UInt32:
    case Format::Bits32: return QRBTypeUInt32;
      // clang-format on
  }
  throw QRBErrorInvalidDataType;
}

QRBDataType TypeOfFlexData(const vel::FlexData& value, bool* isArray) {
  Require(!value.isWaveform() && !value.isWaveformArray(), QRBErrorInvalidDataType);
  if (value.typeCode() != FdTypeCode::Array) return FdCodeToDataType(value.typeCode());
  if (isArray) *isArray = true;
  return FdCodeToDataType(value.arrayElementType());
}

}  // namespace

FdTypeCode DataTypeToFdCode(QRBDataType type) {
  for (const FdCounterpart& row : kFdCounterparts) {
    if (row.type == type) return row.code;
  }
  throw QRBErrorInvalidDataType;
}

QRBDataType FdCodeToDataType(FdTypeCode code) {
  for (const FdCounterpart& row : kFdCounterparts) {
    if (row.code == code) return row.type;
  }
  throw QRBErrorInvalidDataType;
}

uint32_t DataTypeElementSize(QRBDataType type) {
  Require(type != QRBTypeEmpty, QRBErrorDataEmpty);
  Require(type != QRBTypeStruct, QRBErrorInvalidDataType);
  return type == QRBTypeString ? sizeof(char*) : vel::fd::FixedDataSize(DataTypeToFdCode(type));
}

QRBDataType GetDataType(const VarData& value, bool* isArray) {
  if (isArray) *isArray = false;
  switch (value.type()) {
    case VarDataType::Null:
      return QRBTypeEmpty;
    case VarDataType::Bool:
      return QRBTypeBool;
    case VarDataType::AnsiString:
      return QRBTypeString;
    case VarDataType::Number:
      return TypeOfNumber(value.numberFormat());
    case VarDataType::FlexData:
      return TypeOfFlexData(*value.asFlexData(), isArray);
    default:
      throw QRBErrorInvalidDataType;
  }
}

uint16_t GetDimensionCount(const VarData& value) {
  const vel::FlexData* flex = FlexDataOf(value);
  return flex && flex->typeCode() == FdTypeCode::Array ? flex->dimensionCount() : 0;
}

const vel::FlexData& EnsureFlexDataValue(VarData& value, bool allowEmpty) {
  Require(allowEmpty || !value.isNull(), QRBErrorDataEmpty);
  value.changeType(VarDataType::FlexData);
  return *value.asFlexData();
}

uint32_t ArraySize(uint64_t size) {
  Require(size <= UINT32_MAX, QRBErrorInvalidArraySize);
  return static_cast<uint32_t>(size);
}

}  // namespace kq::client
