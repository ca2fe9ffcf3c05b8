/*
 * Builds, reads, converts and compares VarData, a type word with a 64-bit payload. For Bool,
 * Number, DateTime, Opaque32 and UInt64 the payload is the value itself; for the types made
 * through adopt it is a pointer to guts from a factory, where null stands for an empty string, an
 * empty Raw or a blank Cell. Makers and constructors go through withPayload, so that type and
 * payload are set together. Readers check the type before they interpret the payload: the tryGet
 * methods answer a mismatch with nullopt, those that use checkType throw.
 */
#include "quarn/hxstatic/VarData.h"

#include <bit>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/NumericCast.h"
#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/DayNumber.h"
#include "quarn/hxstatic/GXVariant.h"

using kq::vel::AbsTime;
using kq::vel::AnsiString;
using kq::vel::FlexData;
using kq::vel::NumericCast;
using kq::vel::WideString;
using Type = VarDataType;

static_assert(sizeof(VarData) == 16);

namespace {

// 0 when the two are unordered.
template <class T>
int32_t Order(T a, T b) {
  return (a > b) - (a < b);
}

}  // namespace

VarData VarData::withPayload(Type type, uint64_t payload) noexcept {
  VarData value;
  value.typeWord_ = static_cast<uint32_t>(type);
  value.payload_ = payload;
  return value;
}

VarData VarData::adopt(Type type, IVarDataGuts* guts) noexcept {
  // The pointer is stored as given, without a call on the guts. Null becomes payload 0, which
  // compare relies on to put empty values first.
  return withPayload(type, reinterpret_cast<uintptr_t>(guts));
}

VarData::VarData(bool value) noexcept : VarData(withPayload(Type::Bool, value)) {}

VarData::VarData(uint32_t value) noexcept : VarData(static_cast<double>(value)) {}

VarData::VarData(double value, VarDataNumberFormat format) noexcept
    : VarData(withPayload(Type::Number, std::bit_cast<uint64_t>(value))) {
  // The type is already Number, so setNumberFormat doesn't get to changeType, and the constructor
  // can be noexcept.
  setNumberFormat(format);
}

// Null and empty text both give a value without guts, so code that reads a string has to cope with
// null guts.
VarData::VarData(const char* text)
    : VarData(adopt(Type::AnsiString, text && *text ? NewAnsiGuts(text) : nullptr)) {}

VarData::VarData(const char* characters, uint32_t length)
    : VarData(adopt(Type::AnsiString,
                    characters && length != 0 ? NewAnsiGutsLen(characters, length) : nullptr)) {}

VarData::VarData(const AnsiString& text) : VarData(text.data(), text.length()) {}

VarData::VarData(const char16_t* text)
    : VarData(adopt(Type::UnicodeString, text && *text ? NewUnicodeGuts(text) : nullptr)) {}

VarData::VarData(const char16_t* units, uint32_t count)
    : VarData(adopt(Type::UnicodeString,
                    units && count != 0 ? NewUnicodeGutsLen(units, count) : nullptr)) {}

VarData::VarData(const WideString& text) : VarData(text.data(), text.length()) {}

VarData::VarData(const FlexData& value)
    : VarData(adopt(Type::FlexData, NewVarDataFlexData(&value))) {}

VarData::VarData(FlexData&& value)
    : VarData(adopt(Type::FlexData, NewVarDataFlexDataByMove(&value))) {}

VarData::VarData(const GXVariant& variant)
    : VarData(newGXVariant(variant.descriptor.data(),
                           NumericCast<uint32_t>(variant.descriptor.size()), variant.data.data(),
                           NumericCast<uint32_t>(variant.data.size()))) {}

VarData VarData::Bits32(uint32_t value) noexcept {
  // The bits are kept as a double, which holds every uint32_t exactly: 0xFFFFFFFF is stored as
  // 4294967295.0. Only the format tells them from an ordinary Number.
  return VarData(value, VarDataNumberFormat::Bits32);
}

VarData VarData::newRaw(const uint8_t* bytes, uint32_t length) {
  return adopt(Type::Raw, bytes && length != 0 ? NewRawGuts(bytes, length) : nullptr);
}

VarData VarData::newCell(uint16_t first, uint16_t second, const VarData& value) {
  // A blank Cell needs no guts, as tryGetCell answers null guts with a default Cell.
  const bool blank = first == 0 && second == 0 && value.isNull();
  return adopt(Type::Cell, blank ? nullptr : NewCellGuts(first, second, &value));
}

VarData VarData::newTimestamp(const AbsTime& time) {
  // Timestamp and TimeValue use the same factory and interface. The type word alone tells them
  // apart and decides which getter of ITimeValueGuts applies.
  return adopt(Type::Timestamp, NewVarDataSSTimeValue(&time));
}

VarData VarData::newTimeValue(const AbsTime& time) {
  return adopt(Type::TimeValue, NewVarDataSSTimeValue(&time));
}

// Even an empty Dictionary gets its guts from the factory, unlike an empty string or Raw.
VarData VarData::newDictionary() { return adopt(Type::Dictionary, NewVarDataDictionary()); }

VarData VarData::newReserved8() noexcept { return withPayload(Type::Reserved8, 0); }

VarData VarData::newReserved11() noexcept { return withPayload(Type::Reserved11, 0); }

VarData VarData::newGXVariant(const uint16_t* words, uint32_t wordCount, const uint8_t* data,
                              uint32_t dataLength) {
  return adopt(Type::GXVariant, NewVarDataGXVariant(words, wordCount, data, dataLength));
}

VarData VarData::readFlexData(const uint8_t*& cursor, const uint8_t* end) {
  return adopt(Type::FlexData, DeserializeVarDataFlexData(&cursor, end));
}

void VarData::setDateTime(uint64_t nanoseconds) noexcept {
  *this = withPayload(Type::DateTime, nanoseconds);
}

void VarData::setUInt64(uint64_t value) noexcept { *this = withPayload(Type::UInt64, value); }

void VarData::setOpaque32(uint32_t value) noexcept {
  // Another type is replaced by assignment first, since writing payload_ directly would overwrite
  // a pointer to guts. The 32-bit value clears the upper half, which matters because toBool and
  // compare look at the whole payload.
  if (!is(Type::Opaque32)) *this = withPayload(Type::Opaque32, 0);
  payload_ = value;
}

void VarData::setNumberFormat(VarDataNumberFormat format) {
  // Any other type is converted to Number first, because the format bits belong to that type.
  if (!is(Type::Number)) changeType(Type::Number);
  // The mask keeps the shifted format out of the type's bits, and the old format is cleared before
  // the new one is set.
  const uint32_t formatBits = (static_cast<uint32_t>(format) << kFormatShift) & kFormatMask;
  typeWord_ = (typeWord_ & ~kFormatMask) | formatBits;
}

void VarData::negate() noexcept {
  // Values of other types stay as they are, without an error.
  if (is(Type::Bool)) payload_ = payload_ == 0;
}

Type VarData::checkType(Type expected) const {
  if (!is(expected)) throw TypeErrorException();
  return expected;
}

std::optional<bool> VarData::tryGetBool() const noexcept {
  if (!is(Type::Bool)) return std::nullopt;
  return payload_ != 0;
}

std::optional<double> VarData::tryGetNumber() const noexcept {
  if (!is(Type::Number)) return std::nullopt;
  return std::bit_cast<double>(payload_);
}

std::optional<uint32_t> VarData::tryGetBits32() const {
  // Type and format must both match: a Number with the same value in format Double gives nullopt.
  if (!is(Type::Number) || numberFormat() != VarDataNumberFormat::Bits32) return std::nullopt;
  return toBits32();
}

std::optional<uint64_t> VarData::tryGetDateTime() const noexcept {
  if (!is(Type::DateTime)) return std::nullopt;
  return payload_;
}

std::optional<uint64_t> VarData::tryGetUInt64() const noexcept {
  if (!is(Type::UInt64)) return std::nullopt;
  return payload_;
}

std::optional<std::span<const uint8_t>> VarData::tryGetRaw() const {
  if (!is(Type::Raw)) return std::nullopt;
  return getRaw();
}

std::optional<VarData::Cell> VarData::tryGetCell() const {
  if (!is(Type::Cell)) return std::nullopt;
  Cell cell;
  // Without guts the Cell keeps its defaults, which stand for the blank one of newCell.
  if (const auto held = queryGuts<ICellGuts>()) held->get(cell.first, cell.second, cell.value);
  return cell;
}

std::optional<AbsTime> VarData::tryGetTimestamp() const {
  if (!is(Type::Timestamp)) return std::nullopt;
  AbsTime time;
  // The pointer is used unchecked, which relies on newTimestamp having asked the factory for guts
  // even for a zero time.
  gutsAs<ITimeValueGuts>()->getTimestamp(time);
  return time;
}

std::optional<AbsTime> VarData::tryGetTimeValue() const {
  if (!is(Type::TimeValue)) return std::nullopt;
  AbsTime time;
  gutsAs<ITimeValueGuts>()->getTimeValue(time);
  return time;
}

bool VarData::getAnsiChars(const char*& characters) const {
  if (!is(Type::AnsiString)) return false;
  const auto text = queryGuts<IAnsiStringGuts>();
  // No guts means empty text and counts as success. Guts that lack the interface mean failure, and
  // `characters` is then left untouched.
  if (guts() && !text) return false;
  characters = text ? text->characters() : "";
  return true;
}

const char* VarData::getAnsiChars() const {
  // Stays null if the value is no AnsiString, so a caller can tell that from empty text, which
  // gives a valid pointer.
  const char* characters = nullptr;
  getAnsiChars(characters);
  return characters;
}

bool VarData::getUnicodeChars(const char16_t*& characters) const {
  if (!is(Type::UnicodeString)) return false;
  const auto text = queryGuts<IUnicodeStringGuts>();
  if (guts() && !text) return false;
  characters = text ? text->characters() : u"";
  return true;
}

uint32_t VarData::getOpaque32() const {
  checkType(Type::Opaque32);
  return static_cast<uint32_t>(payload_);
}

std::span<const uint8_t> VarData::getRaw() const {
  checkType(Type::Raw);
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  // Without guts the result is an empty span with a null pointer.
  if (const auto held = queryGuts<IRawGuts>()) held->get(bytes, length);
  return {bytes, length};
}

GXVariant VarData::getGXVariant() const {
  checkType(Type::GXVariant);
  const uint16_t* words = nullptr;
  const uint8_t* data = nullptr;
  uint32_t wordCount = 0;
  uint32_t dataLength = 0;
  gutsAs<IGXVariantGuts>()->get(words, wordCount, data, dataLength);
  return {{words, wordCount}, {data, dataLength}};
}

const FlexData* VarData::asFlexData() const {
  checkType(Type::FlexData);
  return &gutsAs<IFlexDataGuts>()->flexData();
}

AnsiString VarData::toAnsiString() const {
  checkType(Type::AnsiString);
  const auto* text = gutsAs<IAnsiStringGuts>();
  return text ? AnsiString(text->characters(), text->length()) : AnsiString();
}

WideString VarData::toUnicodeString() const {
  checkType(Type::UnicodeString);
  const auto* text = gutsAs<IUnicodeStringGuts>();
  return text ? WideString(text->characters(), text->length()) : WideString();
}

VarData VarData::plainValue() const {
  VarData plain;
  if (is(Type::FlexData)) {
    gutsAs<IFlexDataGuts>()->plainValue(plain);
  } else {
    // What isn't FlexData has to be a GXVariant here; getGXVariant throws for any other type.
    const GXVariant variant = getGXVariant();
    AnsiString name;
    // In Plain mode a Cluster or a Variant throws UnableToConvert. The name of the outermost entry
    // is read but dropped, and texts become AnsiStrings.
    GXVariantToVarData(plain, variant.descriptor, variant.data, GXMode::Plain, name, false);
  }
  return plain;
}

bool VarData::toBool() const {
  switch (type()) {
    case Type::Number:
      // Compared as a double and not by payload, because -0.0 has its sign bit set and must still
      // be false. A NaN is true.
      return toDouble() != 0.0;
    case Type::Bool:
    case Type::DateTime:
    case Type::Opaque32:
    case Type::UInt64:
      return payload_ != 0;
    default:
      // Without guts the answer is false, which covers Null and empty strings.
      return guts() && guts()->toBool();
  }
}

double VarData::toDouble() const {
  switch (type()) {
    case Type::Number:
      return std::bit_cast<double>(payload_);
    case Type::Bool:
    case Type::UInt64:
      // A UInt64 above 2^53 is rounded: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(payload_);
    case Type::DateTime:
      return DateTimeToDays(payload_);
    default:
      return guts() ? guts()->toDouble() : 0.0;
  }
}

uint32_t VarData::count() const {
  // Leaving here when there are no guts lets the cases below use their pointers unchecked. Strings
  // count their characters or units, Raw its bytes, and containers their elements.
  if (!guts()) return 0;
  switch (type()) {
    case Type::AnsiString:
      return gutsAs<IAnsiStringGuts>()->length();
    case Type::UnicodeString:
      return gutsAs<IUnicodeStringGuts>()->length();
    case Type::Raw:
      return static_cast<uint32_t>(getRaw().size());
    case Type::Dictionary:
      return gutsAs<IDictionaryGuts>()->count();
    case Type::Vector:
      return gutsAs<IVectorGuts>()->count();
    default:
      return 0;
  }
}

int32_t VarData::compare(const VarData& other) const {
  if (type() != other.type()) {
    // Values of different types are never equal, even an AnsiString and a UnicodeString with the
    // same text; the type's number decides their order.
    return static_cast<int32_t>(type()) - static_cast<int32_t>(other.type());
  }
  switch (type()) {
    case Type::Empty:
    case Type::Null:
    case Type::Reserved8:
    case Type::Reserved11:
      return 0;
    case Type::Number:
      // The format plays no part, so 1 as Int8 equals 1 as Double. With a NaN on either side the
      // result is 0.
      return Order(toDouble(), other.toDouble());
    default:
      // Only two different guts are asked to compare. The payloads settle the rest: the same guts
      // give 0, a value without guts has payload 0 and comes before one with guts, and plain
      // values such as DateTime go by their number. This needs guts() to be null for those plain
      // types.
      if (guts() && other.guts() && guts() != other.guts()) return guts()->compare(*other.guts());
      return Order(payload_, other.payload_);
  }
}
