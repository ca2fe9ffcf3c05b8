// The exports for scalars, arrays and structs.

#include "client/ExportFrame.h"
#include "client/data/DataExport.h"
#include "client/data/DataTypes.h"

using namespace kq::client;

QRBError QRBDisposeData(QRBData data) {
  return Export([&] { DataHandles::take(data); });
}

// Both answers come from one copy, so they describe the same value even if the data is set in
// between. Either pointer may be null.
QRBError QRBGetDataType(QRBData data, QRBDataType* type, uint32_t* dimensionCount) {
  return Export([&] {
    const QuarnData copy = CopyOfData(data);
    if (type) *type = GetDataType(copy.value());
    if (dimensionCount) *dimensionCount = GetDimensionCount(copy.value());
  });
}

// Wraps the arguments in a va_list for the V form. That one reports failure through its result, so
// va_end is reached in that case too.
QRBError QRBCreateScalarDataValue(QRBData* data, QRBDataType type, ...) {
  va_list arguments;
  va_start(arguments, type);
  const QRBError result = QRBCreateScalarDataValueV(data, type, arguments);
  va_end(arguments);
  return result;
}

// The list is read at most once, in setScalar. Afterwards its position is indeterminate, so the
// caller may only end it. With type Empty, setScalar leaves the new data without a value.
QRBError QRBCreateScalarDataValueV(QRBData* data, QRBDataType type, va_list arguments) {
  return Export([&] {
    Require(data);
    CreateData(data, [&](QuarnData& made) { made.setScalar(type, arguments); });
  });
}

QRBError QRBSetScalarDataValue(QRBData data, QRBDataType type, ...) {
  va_list arguments;
  va_start(arguments, type);
  const QRBError result = QRBSetScalarDataValueV(data, type, arguments);
  va_end(arguments);
  return result;
}

QRBError QRBSetScalarDataValueV(QRBData data, QRBDataType type, va_list arguments) {
  return Export([&] {
    // Of type Empty, the value stays as it is.
    if (type == QRBTypeEmpty) return static_cast<void>(DataHandles::Ticket(data));
    SetData(data, [&](QuarnData& made) { made.setScalar(type, arguments); });
  });
}

// The type decides what value must point to: a char pointer for a string, one byte for a Boolean,
// otherwise room for one element. A string arrives in a new buffer that passes to the caller.
QRBError QRBGetScalarDataValue(QRBData data, QRBDataType type, void* value) {
  return Export([&] {
    Require(value);
    CopyOfData(data).getScalar(type, value);
  });
}

QRBError QRBCreateArrayDataValue(QRBData* data, QRBDataType type, const void* elements,
                                 uint64_t dimensionCount, const uint64_t* sizes) {
  return Export([&] {
    // Without dimensions, ElementCount would come to 1 and one element would be read, so an empty
    // list is refused here.
    Require(dimensionCount != 0, QRBErrorInvalidDimensionCount);
    // The elements pointer must not be null even when one of the sizes is zero.
    Require(data && elements && sizes);
    CreateData(data,
               [&](QuarnData& made) { made.setArray(type, elements, dimensionCount, sizes); });
  });
}

// setArray builds a fresh value, so type and shape may differ from before, and attributes of the
// old value are not carried over.
QRBError QRBSetArrayDataValue(QRBData data, QRBDataType type, const void* elements,
                              uint64_t dimensionCount, const uint64_t* sizes) {
  return Export([&] {
    Require(dimensionCount != 0, QRBErrorInvalidDimensionCount);
    Require(elements && sizes);
    SetData(data, [&](QuarnData& made) { made.setArray(type, elements, dimensionCount, sizes); });
  });
}

// dimensionCount must equal the stored number, which QRBGetDataType reports. The product of the
// sizes is then the count that QRBGetArrayDataValue expects.
QRBError QRBGetArrayDataDimensions(QRBData data, uint64_t dimensionCount, uint64_t* sizes) {
  return Export([&] {
    Require(sizes);
    CopyOfData(data).dimensions(dimensionCount, sizes);
  });
}

QRBError QRBGetArrayDataValue(QRBData data, QRBDataType type, void* elements, uint64_t count) {
  return Export([&] {
    // An array without elements cannot be read here; a zero among its dimensions shows that there
    // is nothing to fetch.
    Require(elements && count != 0);
    CopyOfData(data).getArray(type, elements, count);
  });
}

QRBError QRBCreateStructDataValue(QRBData* data, const QRBData* fields, uint64_t count) {
  return Export([&] {
    // A struct needs at least one field.
    Require(data && fields && count != 0);
    CreateData(data, [&](QuarnData& made) { made.setStruct(fields, count); });
  });
}

QRBError QRBSetStructDataValue(QRBData data, const QRBData* fields, uint64_t count) {
  return Export([&] {
    Require(fields && count != 0);
    SetData(data, [&](QuarnData& made) { made.setStruct(fields, count); });
  });
}

// Gives the exact count that QRBGetStructFields demands.
QRBError QRBGetNumberOfStructFields(QRBData data, uint16_t* count) {
  return Export([&] {
    Require(count);
    *count = CopyOfData(data).structFieldCount();
  });
}

// Puts a new handle in each slot, to be disposed of separately from data. If count does not match,
// the slots stay untouched.
QRBError QRBGetStructFields(QRBData data, QRBData* fields, uint64_t count) {
  return Export([&] {
    Require(fields && count != 0);
    CopyOfData(data).getStructFields(fields, count);
  });
}
