/*
 * Applies a recoding to the AnsiStrings in a value, including those nested in containers.
 * RecodeTexts() picks the way by type and is called again for the contents of a Vector, Dictionary
 * or Cell. An empty optional means that nothing changed, which lets Recode() hand back the
 * original without a copy.
 */
#include "quarn/hxstatic/VarDataTexts.h"

#include <utility>

#include "kq/vel/NumericCast.h"
#include "kq/vel/flex/FlexData.h"

using kq::vel::FlexData;
using kq::vel::NumericCast;
using kq::vel::fd::TextRecoding;

namespace {

std::optional<VarData> RecodeVector(const VarData& vector, TextRecoding recode) {
  std::optional<VarData> result;
  for (uint32_t i = 0, count = vector.count(); i < count; ++i) {
    if (std::optional<VarData> element = RecodeTexts(vector.elementAt(i), recode)) {
      // The copy shares its guts with `vector` until setElement() detaches it, so the original
      // stays as it is. Without a change no copy is made.
      if (!result) result = vector;
      result->setElement(i, std::move(*element));
    }
  }
  return result;
}

// Builds a new dictionary because keys may change too. Should two keys become equal, the value
// inserted last stays. The new dictionary is dropped when no key or value changed.
std::optional<VarData> RecodeDictionary(const VarData& dictionary, TextRecoding recode) {
  VarData result = VarData::newDictionary();
  bool changed = false;
  for (auto [key, value] : dictionary) {
    std::optional<VarData> newKey = RecodeTexts(key, recode);
    std::optional<VarData> newValue = RecodeTexts(value, recode);
    changed = changed || newKey || newValue;
    result.insert(newKey ? *newKey : key, newValue ? *newValue : value);
  }
  if (!changed) return std::nullopt;
  return result;
}

}  // namespace

std::optional<VarData> RecodeTexts(const VarData& value, TextRecoding recode) {
  switch (value.type()) {
    case VarDataType::AnsiString: {
      const std::string_view text(value.getAnsiChars(), value.count());
      const std::string recoded = recode(text);
      if (recoded == text) return std::nullopt;
      return VarData(recoded.data(), NumericCast<uint32_t>(recoded.size()));
    }
    case VarDataType::FlexData: {
      FlexData recoded;
      if (!kq::vel::fd::RecodeTexts(*value.asFlexData(), recode, recoded)) return std::nullopt;
      return VarData(std::move(recoded));
    }
    case VarDataType::Vector:
      return RecodeVector(value, recode);
    case VarDataType::Dictionary:
      return RecodeDictionary(value, recode);
    case VarDataType::Cell: {
      // Can't be empty, as the type was just checked.
      const VarData::Cell cell = *value.tryGetCell();
      std::optional<VarData> nested = RecodeTexts(cell.value, recode);
      if (!nested) return std::nullopt;
      return VarData::newCell(cell.first, cell.second, *nested);
    }
    default:
      return std::nullopt;
  }
}

namespace kq::detail {

// The result refers to `value` or to `storage`, so both must outlive its use. `storage` is written
// only when something changed.
const VarData& Recode(const VarData& value, vel::fd::TextRecoding recode, VarData& storage) {
  std::optional<VarData> recoded = RecodeTexts(value, recode);
  if (!recoded) return value;
  storage = std::move(*recoded);
  return storage;
}

}  // namespace kq::detail
