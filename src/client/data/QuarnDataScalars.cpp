/*
 * Turns one variadic argument into a stored scalar, and a stored scalar back into bytes in the
 * caller's memory. Integers of up to 32 bits and floating-point numbers go in as a double with a
 * number format, while 64-bit integers go in as FlexData, since a double holds every integer
 * exactly only up to 2^53. getScalar therefore has two routes for numbers: FlexData bytes are
 * copied as they are, and a double is converted to the type asked for.
 */
#include <cstring>

#include "client/CallerMemory.h"
#include "client/data/DataTypes.h"
#include "client/data/QuarnData.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {
namespace {

using vel::FdTypeCode;
using vel::FlexData;
using Format = VarDataNumberFormat;

// Of an argument that was promoted to int, only the bits of its own type count.
template <class Integer>
VarData PromotedInteger(va_list arguments, Format format) {
  // The cast to Integer comes before the one to double and does the narrowing: as int8_t the int
  // 200 becomes -56, as uint8_t the int -1 becomes 255, and as uint32_t it becomes 4294967295.
  return VarData(static_cast<double>(static_cast<Integer>(va_arg(arguments, int))), format);
}

// Reads exactly one argument, in the form that type dictates, so the caller must have passed one
// that matches.
VarData ScalarArgument(QRBDataType type, va_list arguments) {
  switch (type) {
    // clang-format off
    case QRBTypeInt8:   return PromotedInteger<int8_t>(arguments, Format::Int8);
    case QRBTypeInt16:  return PromotedInteger<int16_t>(arguments, Format::Int16);
    case QRBTypeInt32:  return PromotedInteger<int32_t>(arguments, Format::Int32);
    case QRBTypeUInt8:  return PromotedInteger<uint8_t>(arguments, Format::UInt8);
    case QRBTypeUInt16: return PromotedInteger<uint16_t>(arguments, Format::UInt16);
    case QRBTypeUInt32: return PromotedInteger<uint32_t>(arguments, Format::UInt32);
    case QRBTypeInt64:  return VarData(FlexData(va_arg(arguments, int64_t)));
    case QRBTypeUInt64: return VarData(FlexData(va_arg(arguments, uint64_t)));
    // Only the low byte decides: 2 is true, 256 is false.
    case QRBTypeBool:   return VarData(static_cast<uint8_t>(va_arg(arguments, int)) != 0);
    // A float passed through an ellipsis arrives as a double, so both floating-point types are
    // read as one.
    case QRBTypeSingle: return VarData(va_arg(arguments, double), Format::Single);
    case QRBTypeDouble: return VarData(va_arg(arguments, double));
    case QRBTypeString: return VarData(va_arg(arguments, const char*));
    default:            throw QRBErrorInvalidDataType;
      // clang-format on
  }
}

// Both forms supply a length with the characters, so no terminator has to be searched for.
CallerString CopyOfText(const VarData& text) {
  const FlexData* flex = FlexDataOf(text);
  if (!flex) return NewCallerBuffer(text.getAnsiChars(), text.count());
  uint32_t length = 0;
  const char* characters = flex->stringBytes(length);
  return NewCallerBuffer(characters, length);
}

}  // namespace

void QuarnData::setScalar(QRBDataType type, va_list arguments) {
  // For type Empty no argument is read, so the caller need not pass one.
  if (type != QRBTypeEmpty) value_ = ScalarArgument(type, arguments);
}

void QuarnData::getScalar(QRBDataType type, void* value) const {
  requireValue();
  bool isArray = false;
  const QRBDataType storedType = GetDataType(value_, &isArray);
  Require(!isArray && storedType != QRBTypeStruct, QRBErrorNotAScalar);
  // Types are not converted on reading: a stored Int32 asked for as Double fails.
  Require(storedType == type, QRBErrorInvalidDataType);

  const FlexData* flex = FlexDataOf(value_);
  if (type == QRBTypeString) {
    *static_cast<char**>(value) = CopyOfText(value_).release();
  } else if (type == QRBTypeBool) {
    *static_cast<uint8_t*>(value) = flex ? flex->asBool() : value_.toBool();
  } else if (flex) {
    // Besides 64-bit integers, a number that was given an attribute arrives here, because
    // setAttribute stores it as FlexData.
    const uint32_t size = DataTypeElementSize(type);
    // Keeps memcpy from reading past the stored bytes.
    Require(size <= flex->dataView().size(), QRBErrorUnexpected);
    std::memcpy(value, flex->dataView().data(), size);
  } else if (type == QRBTypeDouble) {
    // The commonest read needs no conversion.
    const double number = value_.toDouble();
    std::memcpy(value, &number, sizeof number);
  } else {
    const double number = value_.toDouble();
    FlexData::convertElements(1, FdTypeCode::Double, vel::ElementPlace::Buffer, &number,
                              DataTypeToFdCode(type), vel::ElementPlace::Caller, value);
  }
}

}  // namespace kq::client
