/*
 * Stores arrays of numbers or strings in a FlexData buffer and reads them back. The type entry
 * holds the array code, the dimension count and the type of the elements; the data holds one
 * 32-bit size per dimension and then the elements. The setters work out the byte size first, have
 * beginArray lay out the buffer and write both headers, and then fill in from the cursor it
 * returns. The readers start from elementTypeEntry and firstElement, and either convert numbers in
 * bulk or step through with NextElement.
 */
#include <type_traits>

#include "kq/vel/NumericCast.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdMeasure.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {

using fd::kLengthSize;

namespace {

// Each element taken out of an array is an object with its own copy of the type entry. These bound
// what all of them may take, against the length of the array itself.
constexpr uint64_t kMaxExpansion = 256;
// A flat allowance on top of the ratio, so that small arrays pass whatever their elements cost: a
// value 100 bytes long may expand to 65536 + 256 * 100 = 91136 bytes.
constexpr uint64_t kFreeExpansion = 1 << 16;

// Views the caller's sizes as raw bytes, so that the routine that multiplies stored dimensions in
// elementCount serves here too.
uint32_t ProductOf(const Vector<uint32_t>& dimensions) {
  const auto* first = reinterpret_cast<const uint8_t*>(dimensions.begin());
  const auto* last = reinterpret_cast<const uint8_t*>(dimensions.end());
  return NumericCast<uint32_t>(
      fd::DimensionProduct(first, NumericCast<uint16_t>(dimensions.size()), last));
}

// For ranges handed in by the caller, where a misfit is an InvalidArgument. Stored data that
// doesn't fit its buffer goes through fd::Require instead.
void ExpectRoom(const void* first, const void* last, uint64_t size) {
  if (!fd::Fits(static_cast<const uint8_t*>(first), size, static_cast<const uint8_t*>(last)))
    throw WithLocation(InvalidArgument());
}

// Overloaded, like WriteText, so that setTexts can be one template for both string classes.
uint32_t TextSize(const AnsiString& text) { return fd::StringDataSize(text); }
uint32_t TextSize(const WideString& text) { return fd::WideStringDataSize(text); }

// Returns what setTexts moves its cursor by, so it has to agree with TextSize for the same text.
uint32_t WriteText(uint8_t* destination, const uint8_t* end, const AnsiString& text) {
  return fd::WriteAnsiString(destination, end, text);
}
uint32_t WriteText(uint8_t* destination, const uint8_t* end, const WideString& text) {
  return fd::WriteWideString(destination, end, text);
}

// The data of the element at the cursor, which moves on to the next. Elements of a fixed size are
// packed; all others are padded.
ByteView NextElement(const uint8_t* typeEntry, const uint8_t*& cursor, const uint8_t* end) {
  const FdTypeCode code = fd::ReadCode(typeEntry, end);
  const uint8_t* first = cursor;
  const uint32_t size =
      fd::IsFixedSize(code) ? fd::FixedDataSize(code) : fd::DataSize(typeEntry, first, end);
  // The cursor moves by the padded size while the returned view keeps the real one: a variable
  // element of 5 bytes gives a view of 5 and moves the cursor by 6. Fixed elements get no padding,
  // so three Int8 take 3 bytes.
  cursor = fd::Skip(first, fd::IsFixedSize(code) ? size : fd::RoundEven(size), end);
  return ByteView(first, first + size);
}

}  // namespace

FlexData::FlexData(FdTypeCode elementType, const Vector<uint32_t>& dimensions, const void* first,
                   const void* last)
    : FlexData() {
  setNumericArray(elementType, dimensions, first, last);
}

FlexData::FlexData(const Vector<uint32_t>& dimensions, const Vector<AnsiString>& elements)
    : FlexData() {
  setStringArray(dimensions, elements);
}

FlexData::FlexData(const Vector<uint32_t>& dimensions, const Vector<WideString>& elements)
    : FlexData() {
  setStringArray(dimensions, elements);
}

uint16_t FlexData::dimensionCount() const {
  // A cluster counts as an array of one dimension, whose size is its number of elements.
  if (typeCode() == FdTypeCode::Cluster) return 1;
  expectType(FdTypeCode::Array);
  return fd::ReadCount(typeEntry_, data_);
}

uint32_t FlexData::dimensionSize(uint32_t dimension) const {
  // A dimension that doesn't exist has size 0 and is not an error; elementCount relies on this.
  if (dimension >= dimensionCount()) return 0;
  if (typeCode() == FdTypeCode::Cluster) return fd::ReadCount(typeEntry_, data_);
  return fd::Read<uint32_t>(data_, dataEnd(), uint64_t{dimension} * kLengthSize);
}

uint32_t FlexData::elementCount() const {
  const uint16_t dimensions = dimensionCount();
  // Clusters must leave here, since their data doesn't start with dimension sizes. An array of no
  // dimensions has 0 elements, because dimensionSize(0) is then out of range. From two dimensions
  // up the sizes are multiplied: 2 by 3 by 4 gives 24.
  if (dimensions <= 1) return dimensionSize(0);
  return NumericCast<uint32_t>(fd::DimensionProduct(data_, dimensions, dataEnd()));
}

const uint8_t* FlexData::elementTypeEntry() const {
  expectType(FdTypeCode::Array);
  // Skipping zero elements passes just the code and the count, which leaves the entry of the
  // element type.
  return fd::TypeEntry(fd::SkipClusterElements(typeEntry_, 0, data_), data_);
}

const uint8_t* FlexData::firstElement() const {
  return fd::Skip(data_, uint64_t{dimensionCount()} * kLengthSize, dataEnd());
}

FdTypeCode FlexData::arrayElementType() const { return fd::ReadCode(elementTypeEntry(), data_); }

// Lays out the buffer for an array and returns where its first element goes. elementBytes leaves
// out the dimension sizes, which are added here: 2 by 3 Int16 has 12 bytes of elements and 8 of
// sizes, so 20 of data. Attributes are kept, but the previous value is gone once reshape has run,
// so callers check their input first.
uint8_t* FlexData::beginArray(FdTypeCode elementType, const Vector<uint32_t>& dimensions,
                              uint32_t elementBytes) {
  const auto count = NumericCast<uint16_t>(dimensions.size());
  const uint32_t sizes = count * kLengthSize;
  reshape(fd::kCompoundHeaderSize + fd::kPlainElementSize, fd::AdjustSize(elementBytes, sizes),
          /*keepAttributes=*/true);
  fd::Write(typeEntry_, data_, FdTypeCode::Array, count, fd::kPlainElementSize, elementType);
  return fd::WriteBytes(data_, dataEnd(), dimensions.begin(), sizes);
}

void FlexData::setNumericArray(FdTypeCode elementType, const Vector<uint32_t>& dimensions,
                               const void* first, const void* last) {
  // A source inside this object's own buffer would be disturbed by the reshape before it is read,
  // so that case works by way of a copy.
  if (holds(first))
    return setThroughCopy(&FlexData::setNumericArray, elementType, dimensions, first, last);
  ExpectRoom(first, last, 0);
  const uint32_t count = ProductOf(dimensions);
  // Multiplied in 64 bits, since 536870912 elements of 8 bytes would wrap to 0 in 32.
  const auto size = NumericCast<uint32_t>(uint64_t{count} * fd::FixedDataSize(elementType));
  ExpectRoom(first, last, size);
  // Has to come before the next call: beginArray runs as one of its arguments, so an unsupported
  // type found inside convertElements would be reported after the old value was overwritten.
  expectConvertible(elementType);
  convertElements(count, elementType, ElementPlace::Caller, first, elementType,
                  ElementPlace::Buffer, beginArray(elementType, dimensions, size));
}

void FlexData::getArrayData(FdTypeCode requestedType, void* first, void* last) const {
  const FdTypeCode storedType = arrayElementType();
  expectConvertible(requestedType);
  expectConvertible(storedType);
  const uint32_t count = elementCount();
  const uint8_t* elements = firstElement();
  // The stored elements are measured by their own type and the caller's buffer by the requested
  // one: 10 Int16 read as Double take 20 bytes here and 80 there. Both checks precede the
  // conversion, so a misfit leaves the caller's buffer untouched.
  fd::Require(fd::Fits(elements, uint64_t{count} * fd::FixedDataSize(storedType), dataEnd()));
  ExpectRoom(first, last, uint64_t{count} * fd::FixedDataSize(requestedType));
  convertElements(count, storedType, ElementPlace::Buffer, elements, requestedType,
                  ElementPlace::Caller, first);
}

template <class Text>
void FlexData::setTexts(const Vector<uint32_t>& dimensions, const Vector<Text>& elements,
                        FdTypeCode elementType) {
  // The type code must match the string class, as the readers pick the encoding by that code
  // alone.
  const bool holdsTheseTexts =
      std::is_same_v<Text, WideString>
          ? elementType == FdTypeCode::WideString
          : elementType == FdTypeCode::String || elementType == FdTypeCode::AltString;
  if (!holdsTheseTexts) throw WithLocation(InvalidArgument());
  uint32_t size = 0;
  for (const Text& text : elements) size = fd::AdjustSize(size, TextSize(text));
  uint8_t* cursor = beginArray(elementType, dimensions, size);
  for (const Text& text : elements) cursor += WriteText(cursor, dataEnd(), text);
}

void FlexData::setStringArray(const Vector<uint32_t>& dimensions,
                              const Vector<AnsiString>& elements, FdTypeCode elementType) {
  setTexts(dimensions, elements, elementType);
}

void FlexData::setStringArray(const Vector<uint32_t>& dimensions,
                              const Vector<WideString>& elements, FdTypeCode elementType) {
  setTexts(dimensions, elements, elementType);
}

template <class Text>
void FlexData::getTexts(Vector<Text>& texts) const {
  const uint8_t* type = elementTypeEntry();
  const FdTypeCode code = fd::ReadCode(type, data_);
  const uint8_t* cursor = firstElement();
  for (uint32_t left = elementCount(); left != 0; --left) {
    // ReadText leaves the cursor where it is; the NextElement call below moves it, and its view
    // isn't needed. Texts are appended to what the vector already holds, and those read before a
    // failure stay in it.
    texts.push_back(fd::ReadText<Text>(code, cursor, dataEnd()));
    NextElement(type, cursor, dataEnd());
  }
}

void FlexData::getStringArray(Vector<AnsiString>& texts) const { getTexts(texts); }
void FlexData::getWideStringArray(Vector<WideString>& texts) const { getTexts(texts); }

void FlexData::getArrayElements(Vector<FlexData>& elements) const {
  if (typeCode() != FdTypeCode::Array)
    throw WithLocation(InvalidArgument2("Not an array FlexData"));
  const uint8_t* type = elementTypeEntry();
  const ByteView descriptor(type, fd::NextEntry(type, data_));
  const uint32_t count = elementCount();
  // The count comes from the stored data, so it is held against the real length before resize
  // allocates that many objects.
  fd::Require(uint64_t{count} * (sizeof(FlexData) + descriptor.size()) <=
              kFreeExpansion + kMaxExpansion * totalLength());

  Vector<FlexData> result;
  result.resize(count);
  const uint8_t* cursor = firstElement();
  // Filled in a local vector and swapped at the end, so a bad element leaves the caller's vector
  // as it was.
  for (FlexData& element : result)
    element.assignFromViews(descriptor, NextElement(type, cursor, dataEnd()));
  elements.swap(result);
}

}  // namespace kq::vel
