#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FlexData.h"
#include "kq/vel/osdep/AbsTimeToString.h"
#include "kq/vel/osdep/IntegerToString.h"
#include "quarn/hxstatic/DisplayFormat.h"
#include "quarn/hxstatic/GXVariant.h"
#include "quarn/hxstatic/VarData.h"

using kq::vel::AbsTime;
using kq::vel::AnsiString;
using kq::vel::FdTypeCode;
using kq::vel::WideString;
using Type = VarDataType;

namespace {

// Leaves the rounding and the range to FlexData's conversion, since a plain cast of a NaN or an
// out-of-range double is undefined. `integerType` must name the type Integer, as it tells
// convertElements() what to write to `result`.
template <class Integer>
Integer Truncate(double number, FdTypeCode integerType) {
  using kq::vel::ElementPlace;
  Integer result = 0;
  kq::vel::FlexData::convertElements(1, FdTypeCode::Double, ElementPlace::Caller, &number,
                                     integerType, ElementPlace::Caller, &result);
  return result;
}

// "0x" and all the digits of the type.
template <class Unsigned>
VarData HexText(Unsigned number) {
  constexpr uint32_t kDigits = 2 * sizeof(Unsigned);
  const WideString digits = kq::vel::osdep::IntegerToString(number, 16);
  // The 32-bit number 18 has the digits "12", gets six zeros and becomes "0x00000012"; a 64-bit
  // one gets fourteen. The subtraction can't wrap, because a number never has more than two
  // hexadecimal digits per byte.
  return VarData(WideString(u"0x") + WideString(kDigits - digits.length(), u'0') + digits);
}

VarData GeneralText(double number) {
  std::array<char, 32> text{};
  FormatDisplayValue(number, kGeneralDisplayFormat, text.data(), text.size());
  return VarData(text.data());
}

// A time that can't be displayed gives a fixed text, so that the conversion to text doesn't fail
// on it.
VarData TimestampText(const AbsTime& time) {
  try {
    return VarData(kq::vel::osdep::AbsTimeToString(time));
  } catch (const kq::vel::Exception&) {
    return VarData("Unable to display time value");
  }
}

VarData DictionaryText(const IDictionaryGuts& dictionary) {
  // The caller of textForm() has to free the text with hxd_free; the pointer does so even when
  // building the VarData throws.
  const std::unique_ptr<char16_t, decltype(&hxd_free)> text(dictionary.textForm(), hxd_free);
  return VarData(text.get());
}

// A value that is no text, such as the Null from textOfEitherWidth(), gives an empty AnsiString.
VarData Narrowed(const VarData& text) {
  if (text.is(Type::UnicodeString)) return VarData(AnsiString(text.toUnicodeString()));
  return text.is(Type::AnsiString) ? text : VarData("");
}

VarData Widened(const VarData& text) {
  if (text.is(Type::AnsiString)) return VarData(WideString(text.toAnsiString()));
  return text.is(Type::UnicodeString) ? text : VarData(u"");
}

// Only the two text kinds have bytes to give: a Number becomes an empty Raw, not the bytes of its
// digits. `narrow` has to stay alive until newRaw() returns, as the pointer leads into it.
VarData BytesOfText(const VarData& text) {
  const VarData narrow = Narrowed(text);
  return VarData::newRaw(reinterpret_cast<const uint8_t*>(narrow.getAnsiChars()), narrow.count());
}

// Takes two passes, one to measure and one to fill buffers of exactly that size. A value that
// can't be flattened becomes a GXVariant of type Void; other exceptions pass through.
VarData Flattened(const VarData& value) {
  try {
    uint32_t wordCount = 0;
    uint32_t byteCount = 0;
    GXVariantSize(value, {}, GXMode::Plain, wordCount, byteCount);
    std::vector<uint16_t> descriptor(wordCount);
    std::vector<uint8_t> data(byteCount);
    VarDataToGXVariant(value, {}, GXMode::Plain, descriptor, data);
    return VarData(GXVariant{descriptor, data});
  } catch (const kq::vel::UnableToConvert&) {
    constexpr uint16_t kVoid[] = {0x0004, static_cast<uint16_t>(GXTypeCode::Void)};
    return VarData(GXVariant{kVoid, {}});
  }
}

}  // namespace

int64_t VarData::toInt64() const { return Truncate<int64_t>(toDouble(), FdTypeCode::Int64); }

int32_t VarData::toInt32() const { return Truncate<int32_t>(toDouble(), FdTypeCode::Int32); }

uint32_t VarData::toUInt32() const { return Truncate<uint32_t>(toDouble(), FdTypeCode::UInt32); }

// Changing a copy to Number first expands a wrapped value, and leaves this one alone.
uint32_t VarData::toBits32() const {
  VarData number = *this;
  number.changeType(Type::Number);
  const double x = number.toDouble();
  // These checks precede the cast, which is undefined for a NaN or a number out of range. So 7.9
  // gives 7, -3.5 gives 0 and 2^32 gives 4294967295.
  if (std::isnan(x) || x >= UINT32_MAX) return UINT32_MAX;
  return x <= 0 ? 0 : static_cast<uint32_t>(x);
}

WideString VarData::toWideText() const {
  VarData text = *this;
  text.changeType(Type::UnicodeString);
  return text.toUnicodeString();
}

bool VarData::expandWrapped() {
  VarData plain;
  bool expanded = false;
  try {
    if (is(Type::GXVariant)) {
      plain = plainValue();
      expanded = true;
    } else if (is(Type::FlexData)) {
      // Guts without this interface leave `expanded` false, and the value then stays wrapped.
      if (const auto flex = queryGuts<IFlexDataGuts2>()) flex->plainValue(plain, expanded);
    }
  } catch (const std::bad_alloc&) {
    throw;  // Or a conversion would go on, and give a wrong value.
  } catch (const std::exception&) {
    return false;
  }
  // `plain` was filled apart from this value, so nothing has changed up to here.
  if (expanded) swap(plain);
  return expanded;
}

void VarData::changeType(Type target) {
  if (is(target)) return;
  VarData source = *this;
  // The result doesn't matter here: a wrapper without a plain form goes on to converted() as it
  // is.
  source.expandWrapped();
  *this = source.is(target) ? source : source.converted(target);
}

VarData VarData::converted(Type target) const {
  switch (target) {
    case Type::Bool:
      return VarData(toBool());
    case Type::Number:
      return VarData(toDouble());
    case Type::AnsiString:
      return Narrowed(textOfEitherWidth());
    case Type::UnicodeString:
      return Widened(textOfEitherWidth());
    case Type::Raw:
      return BytesOfText(*this);
    case Type::Dictionary:
      return newDictionary();
    case Type::Timestamp:
      return newTimestamp(AbsTime(toDouble()));
    case Type::TimeValue:
      return newTimeValue(AbsTime(toDouble()));
    case Type::GXVariant:
      return Flattened(*this);
    case Type::FlexData:
      return adopt(target, NewVarDataFlexDataFromVarData(this));
    default:
      // A zero payload also means null guts, so a Vector made here is an empty one.
      return withPayload(target, 0);
  }
}

VarData VarData::textOfEitherWidth() const {
  switch (type()) {
    case Type::AnsiString:
    case Type::UnicodeString:
      return *this;
    case Type::Raw:
      return {reinterpret_cast<const char*>(getRaw().data()), count()};
    case Type::Bool:
      return VarData(toBool() ? "on" : "off");
    case Type::Number:
      // The format decides the text: 18 reads "0x00000012" as Bits32, while in other formats it
      // goes through GeneralText().
      if (const auto bits = tryGetBits32()) return HexText(*bits);
      return GeneralText(toDouble());
    case Type::UInt64:
      return HexText(payload_);
    case Type::Dictionary:
      return DictionaryText(dictionary());
    case Type::Timestamp:
      return TimestampText(*tryGetTimestamp());
    case Type::TimeValue:
      return GeneralText(toDouble());
    default:
      return {};
  }
}
