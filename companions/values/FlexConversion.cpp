#include "values/FlexConversion.h"

#include "kq/vel/AutoBuffer.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdMeasure.h"
#include "kq/vel/osdep/TimeConversion.h"
#include "quarn/hxstatic/DayNumber.h"

namespace kq::values {
namespace {

using vel::FdTypeCode;
using vel::FlexData;
using Format = VarDataNumberFormat;
using Type = VarDataType;

FlexData NumberToFlexData(const VarData& number) {
  switch (number.numberFormat()) {
    case Format::Int8:
      return FlexData(static_cast<int8_t>(number.toInt32()));
    case Format::Int16:
      return FlexData(static_cast<int16_t>(number.toInt32()));
    case Format::Int32:
      return FlexData(number.toInt32());
    case Format::UInt8:
      return FlexData(static_cast<uint8_t>(number.toUInt32()));
    case Format::UInt16:
      return FlexData(static_cast<uint16_t>(number.toUInt32()));
    case Format::UInt32:
      return FlexData(number.toUInt32());
    case Format::Bits32:
      return FlexData(number.toBits32());
    case Format::Single:
      return FlexData(static_cast<float>(number.toDouble()));
    default:
      return FlexData(number.toDouble());
  }
}

FlexData RawToFlexData(vel::ByteView bytes) {
  vel::Vector<uint32_t> dimensions;
  dimensions.push_back(bytes.size());
  return {FdTypeCode::UInt8, dimensions, bytes.begin(), bytes.end()};
}

template <class T>
void Append(vel::AutoBuffer& buffer, T field) {
  buffer.append(reinterpret_cast<const uint8_t*>(&field), sizeof(field));
}

void Append(vel::AutoBuffer& buffer, vel::ByteView bytes) {
  buffer.append(bytes.data(), bytes.size());
}

// Makes an array of Vectors in Vectors, each level a dimension. The elements may be of any one
// type, which is why it lays out the buffer itself.
class ArrayBuilder {
 public:
  explicit ArrayBuilder(const VarData& vector) {
    for (VarData level = vector; level.is(Type::Vector); level = level.elementAt(0)) {
      dimensions_.push_back(level.count());
      Append(data_, level.count());
    }
    add(vector, 0);
  }

  FlexData array() const {
    // Without elements there is no type to keep.
    const FlexData element = first_.empty() ? FlexData(0.0) : first_;
    vel::AutoBuffer descriptor;
    Append(descriptor, FdTypeCode::Array);
    Append(descriptor, vel::NumericCast<uint16_t>(dimensions_.size()));
    Append<uint32_t>(descriptor, sizeof(uint32_t) + element.descriptorView().size());
    Append(descriptor, element.descriptorView());

    FlexData result;
    result.assignFromViews(descriptor.view(), data_.view());
    return result;
  }

 private:
  void add(const VarData& value, uint32_t dimension) {
    const bool isElement = dimension == dimensions_.size();
    if (value.is(Type::Vector) == isElement) throw WithLocation(vel::UnableToConvert());
    if (isElement) return addElement(ToFlexData(value));

    if (value.count() != dimensions_[dimension]) throw WithLocation(vel::UnableToConvert());
    for (uint32_t i = 0; i < value.count(); ++i) add(value.elementAt(i), dimension + 1);
  }

  void addElement(const FlexData& element) {
    if (first_.empty()) first_ = element;
    if (element.empty() || element.descriptorView() != first_.descriptorView()) {
      throw WithLocation(vel::UnableToConvert());
    }
    // Spare bytes after the data stay behind: they would displace the elements that follow.
    const vel::ByteView data = vel::fd::CheckNested(&element, 1).data;
    Append(data_, data);
    // Elements of a fixed size are packed; all others are padded.
    if (!vel::fd::IsFixedSize(element.typeCode()) && data.size() % 2 != 0)
      Append(data_, uint8_t{0});
  }

  vel::Vector<uint32_t> dimensions_;
  vel::AutoBuffer data_;
  FlexData first_;
};

// No number format stands for 64 signed bits, so only what a double holds exactly has a plain form.
std::optional<VarData> PlainInt64(int64_t number) {
  constexpr int64_t kExactLimit = int64_t{1} << 53;
  if (number < -kExactLimit || number > kExactLimit) return std::nullopt;
  return VarData(static_cast<double>(number));
}

// A loop, so that deep Variants don't keep a copy of their contents for each level.
FlexData Unwrapped(const FlexData& variant) {
  FlexData inner = variant.asVariant();
  while (inner.typeCode() == FdTypeCode::Variant) inner = inner.asVariant();
  return inner;
}

}  // namespace

FlexData ToFlexData(const VarData& value) {
  switch (value.type()) {
    case Type::Empty:
    case Type::Null:
      return {};
    case Type::Bool:
      return FlexData(value.toBool());
    case Type::Number:
      return NumberToFlexData(value);
    case Type::UInt64:
      return FlexData(*value.tryGetUInt64());
    case Type::Opaque32:
      return FlexData(value.getOpaque32());
    case Type::AnsiString:
      return {value.getAnsiChars(), value.count()};
    case Type::UnicodeString:
      return FlexData(value.toUnicodeString());
    case Type::Raw:
      return RawToFlexData(value.getRaw());
    case Type::Timestamp:
      return FlexData(*value.tryGetTimestamp());
    case Type::TimeValue:
      return FlexData(*value.tryGetTimeValue());
    case Type::DateTime:
      return FlexData(
          vel::osdep::FileTimeTicksToAbsTime(NanosecondsToFileTime(*value.tryGetDateTime())));
    case Type::Vector:
      return ArrayBuilder(value).array();
    case Type::FlexData:
      return *value.asFlexData();
    default:
      throw WithLocation(vel::UnableToConvert());
  }
}

std::optional<VarData> PlainValue(const FlexData& value) {
  switch (value.typeCode()) {
    case FdTypeCode::None:
    case FdTypeCode::Void:
    case FdTypeCode::NoValue:
      return VarData();
    case FdTypeCode::Bool8:
    case FdTypeCode::Bool16:
      return VarData(value.asBool());
    case FdTypeCode::Int8:
      return VarData(value.asDouble(), Format::Int8);
    case FdTypeCode::Int16:
      return VarData(value.asDouble(), Format::Int16);
    case FdTypeCode::Int32:
      return VarData(value.asDouble(), Format::Int32);
    case FdTypeCode::UInt8:
      return VarData(value.asDouble(), Format::UInt8);
    case FdTypeCode::UInt16:
      return VarData(value.asDouble(), Format::UInt16);
    case FdTypeCode::UInt32:
      return VarData(value.asDouble(), Format::UInt32);
    case FdTypeCode::Single:
      return VarData(value.asDouble(), Format::Single);
    case FdTypeCode::Double:
      return VarData(value.asDouble());
    case FdTypeCode::Int64:
      return PlainInt64(value.asInt64());
    case FdTypeCode::UInt64: {
      VarData number;
      number.setUInt64(value.asUInt64());
      return number;
    }
    case FdTypeCode::Timestamp:
      return VarData::newTimestamp(value.asTimestamp());
    case FdTypeCode::String:
    case FdTypeCode::AltString: {
      uint32_t length = 0;
      const char* characters = value.stringBytes(length);
      return VarData(characters, length);
    }
    case FdTypeCode::WideString:
      return VarData(value.asWideString());
    case FdTypeCode::Variant:
      return PlainValue(Unwrapped(value));
    default:
      return std::nullopt;
  }
}

double NumericValue(const FlexData& value) {
  if (value.typeCode() == FdTypeCode::Variant) return NumericValue(Unwrapped(value));
  if (value.typeCode() == FdTypeCode::Int64) return value.asDouble();
  return PlainValue(value).value_or(VarData()).toDouble();
}

}  // namespace kq::values
