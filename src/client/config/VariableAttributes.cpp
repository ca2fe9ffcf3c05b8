/*
 * Translates between the attributes of the C interface and the dictionary in which a variable's
 * attributes are stored. Each attribute has its own entry, and the attribute also determines the C
 * type behind the untyped out pointer or the variable argument. Reading expects an out that
 * ClearVariableAttributeOut has prepared, since a missing entry leaves it untouched. Buffering is
 * one attribute to the caller but several entries here, which are always rebuilt together and
 * depend on the variable's initial value.
 */
#include "client/config/VariableAttributes.h"

#include <initializer_list>
#include <new>

#include "client/CallerMemory.h"
#include "client/Errors.h"
#include "client/data/QuarnData.h"
#include "interfaces/TagAttributes.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {
namespace {

using vel::FdTypeCode;

constexpr uint32_t kDictionaryVersion = 2;

void StoreNumber(VarData& dictionary, uint32_t key, uint32_t number) {
  dictionary.insert(VarData(key), VarData(number));
}

// Null when there is none.
const VarData* FindEntry(const VarData& dictionary, uint32_t key) {
  return dictionary.contains(VarData(key)) ? &dictionary.find(VarData(key)) : nullptr;
}

// What a buffer of one kind of value needs beside its count.
struct Limits {
  bool countsValues = false;
  bool hasArrayLimit = false;
  bool hasWaveformLimit = false;
};

// Waveforms are recognized before the type code is looked at. Among plain arrays only those of one
// dimension get an array limit: one of numbers also counts values, one of strings doesn't, and a
// two-dimensional array gets neither.
Limits LimitsFor(const vel::FlexData& value) {
  if (value.isWaveform()) return {.countsValues = true, .hasWaveformLimit = true};
  if (value.isWaveformArray())
    return {.countsValues = true, .hasArrayLimit = true, .hasWaveformLimit = true};

  const FdTypeCode type = value.typeCode();
  if (type != FdTypeCode::Array)
    return {.countsValues = type != FdTypeCode::Cluster && type != FdTypeCode::Variant};
  if (value.dimensionCount() != 1) return {};
  const FdTypeCode element = value.arrayElementType();
  return {.countsValues = element != FdTypeCode::String && element != FdTypeCode::WideString,
          .hasArrayLimit = true};
}

Limits LimitsFor(const VarData& value) {
  switch (value.type()) {
    case VarDataType::AnsiString:
    case VarDataType::UnicodeString:
    case VarDataType::Number:
    case VarDataType::Bool:
      return {.countsValues = true};
    case VarDataType::FlexData:
      return LimitsFor(*value.asFlexData());
    default:
      return {};
  }
}

// Whatever goes wrong in a conversion means that the stored value doesn't fit the attribute. A
// lack of memory is the exception and passes unchanged, so that it isn't blamed on the value.
template <class Conversion>
uint32_t Converted(Conversion conversion) {
  try {
    return static_cast<uint32_t>(conversion());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    throw QRBErrorInvalidAttributeValue;
  }
}

QRBData NewDataHandle(const VarData& value) {
  // A Variant stands for "of any type", which is no value.
  if (value.is(VarDataType::FlexData) && value.asFlexData()->typeCode() == FdTypeCode::Variant)
    return nullptr;
  return DataHandles::add(QuarnData(value));
}

// Takes a copy, because a Unicode string is changed to ANSI in place. Other types aren't
// converted, and a value without ANSI characters is refused.
char* NewText(VarData value) {
  if (value.is(VarDataType::UnicodeString)) value.changeType(VarDataType::AnsiString);
  const char* const text = value.getAnsiChars();
  Require(text != nullptr, QRBErrorInvalidAttributeValue);
  return NewCallerString(text).release();
}

}  // namespace

VarData DefaultVariableAttributes() {
  VarData dictionary = VarData::newDictionary();
  StoreNumber(dictionary, tag::kVersion, kDictionaryVersion);
  return dictionary;
}

// Also the check on the attribute itself: an unknown one is refused before anything is written
// through the pointer, whose type would not be known.
void ClearVariableAttributeOut(QRBVariableAttribute attribute, void* value) {
  switch (attribute) {
    case QRBVariableBufferCount:
    case QRBVariableFlag:
      *static_cast<uint32_t*>(value) = 0;
      break;
    case QRBVariableInitialValue:
      *static_cast<QRBData*>(value) = nullptr;
      break;
    case QRBVariableText:
      *static_cast<char**>(value) = nullptr;
      break;
    default:
      throw QRBErrorInvalidArgument;
  }
}

// A missing entry isn't an error. The out then keeps its cleared value, 0 or null.
void GetVariableAttributeEntry(const VarData& dictionary, QRBVariableAttribute attribute,
                               void* value) {
  switch (attribute) {
    case QRBVariableBufferCount:
      if (const VarData* entry = FindEntry(dictionary, tag::kBufferCount))
        *static_cast<uint32_t*>(value) = Converted([&] { return entry->toInt64(); });
      break;
    case QRBVariableFlag:
      if (const VarData* entry = FindEntry(dictionary, tag::kFlag))
        *static_cast<uint32_t*>(value) = Converted([&] { return entry->toBool(); });
      break;
    case QRBVariableInitialValue:
      if (const VarData* entry = FindEntry(dictionary, tag::kValue))
        *static_cast<QRBData*>(value) = NewDataHandle(*entry);
      break;
    case QRBVariableText:
      if (const VarData* entry = FindEntry(dictionary, tag::kText))
        *static_cast<char**>(value) = NewText(*entry);
      break;
    default:
      throw QRBErrorInvalidArgument;
  }
}

void SetVariableAttributeEntry(VarData& dictionary, QRBVariableAttribute attribute,
                               va_list arguments) {
  // Stamped on each change, whichever attribute it is for, so an entry is never stored without the
  // version.
  StoreNumber(dictionary, tag::kVersion, kDictionaryVersion);
  switch (attribute) {
    case QRBVariableBufferCount:
      // Exactly one argument is taken from the list, and its type follows from the attribute. A
      // caller that passes another type breaks the reading of the list.
      ApplyBufferingAttributes(dictionary, va_arg(arguments, uint32_t), /*replace=*/true);
      break;
    case QRBVariableFlag:
      dictionary.insert(VarData(tag::kFlag), VarData(va_arg(arguments, uint32_t) != 0));
      break;
    case QRBVariableInitialValue:
      // A null handle removes the initial value, and likewise a null text below removes the text.
      if (QRBData data = va_arg(arguments, QRBData)) {
        const VarData value = CheckDataHandle(data)->value();
        dictionary.insert(VarData(tag::kValue), value);
      } else {
        dictionary.erase(VarData(tag::kValue));
      }
      break;
    case QRBVariableText:
      if (const char* text = va_arg(arguments, const char*)) {
        dictionary.insert(VarData(tag::kText), VarData(text));
      } else {
        dictionary.erase(VarData(tag::kText));
      }
      break;
    default:
      throw QRBErrorInvalidArgument;
  }
}

// With replace, the old buffering entries go first and the limits are chosen by the initial value
// in the dictionary. Without it, as for a new collection, nothing is erased and no value is
// consulted.
void ApplyBufferingAttributes(VarData& dictionary, uint32_t count, bool replace) {
  if (replace) {
    for (const uint32_t key : {tag::kBufferCount, tag::kBufferLimit, tag::kValueLimit,
                               tag::kArrayLimit, tag::kWaveformLimit})
      dictionary.erase(VarData(key));
  }
  // This must come after the erasing: with replace, a count of 0 is how buffering is turned off,
  // and no entry of it may remain.
  if (count == 0) return;

  // kValue isn't among the erased keys, so the initial value can still be found here. Without one,
  // the default limits apply.
  const VarData* value = replace ? FindEntry(dictionary, tag::kValue) : nullptr;
  const Limits limits = value ? LimitsFor(*value) : Limits();
  StoreNumber(dictionary, tag::kBufferCount, count);
  StoreNumber(dictionary, tag::kBufferLimit, tag::kNoLimit);
  // For a count of 50 and a numeric initial value, both the count and the value limit are 50. For
  // a cluster the count is still 50, but the value limit is kNoLimit.
  StoreNumber(dictionary, tag::kValueLimit, limits.countsValues ? count : tag::kNoLimit);
  if (limits.hasArrayLimit) StoreNumber(dictionary, tag::kArrayLimit, tag::kNoLimit);
  if (limits.hasWaveformLimit) StoreNumber(dictionary, tag::kWaveformLimit, tag::kNoLimit);
}

}  // namespace kq::client
