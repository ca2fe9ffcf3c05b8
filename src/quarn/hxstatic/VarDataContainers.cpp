#include <cmath>
#include <utility>

#include "interfaces/VarDataFactories.h"
#include "quarn/hxstatic/VarData.h"

namespace {

bool IsNaN(const VarData& value) { return std::isnan(value.tryGetNumber().value_or(0.0)); }

}  // namespace

void VarData::detach() {
  IVarDataGuts* held = guts();
  if (!held) return;
  held->AddRef();
  if (held->Release() <= 1) return;

  if (hasVectorGuts()) {
    *this = adopt(type(), gutsAs<IVectorGuts>()->clone());
  } else if (is(VarDataType::Dictionary)) {
    *this = adopt(type(), dictionary().clone());
  }
}

VarData VarData::elementAt(uint32_t index) const {
  VarData element;
  if (!hasVectorGuts()) return element;
  if (const auto vector = queryGuts<IVectorGuts>()) vector->elementAt(element, index);
  return element;
}

VarData VarData::elementAt(uint32_t row, uint32_t column) const {
  return elementAt(row).elementAt(column);
}

void VarData::setElement(uint32_t index, VarData value) {
  if (hasVectorGuts()) {
    detach();
    gutsAs<IVectorGuts>()->setElement(index, std::move(value));
    return;
  }
  VarData vector = adopt(VarDataType::Vector, NewVectorGuts());
  vector.setElement(0, *this);
  vector.setElement(index, std::move(value));
  swap(vector);
}

void VarData::setElement(uint32_t row, uint32_t column, VarData value) {
  VarData cells = elementAt(row);
  // compare() calls a NaN equal to every number, which is no reason to drop the write.
  if (const VarData old = cells.elementAt(column); old == value && IsNaN(old) == IsNaN(value)) {
    return;
  }

  // Letting go of the row first spares it a clone.
  const bool letGo = cells.hasVectorGuts();
  if (letGo) setElement(row, VarData());
  try {
    cells.setElement(column, std::move(value));
  } catch (...) {
    if (letGo) setElement(row, cells);
    throw;
  }
  setElement(row, std::move(cells));
}

IDictionaryGuts& VarData::dictionary() const {
  checkType(VarDataType::Dictionary);
  return *gutsAs<IDictionaryGuts>();
}

IDictionaryGuts& VarData::detachedDictionary() {
  checkType(VarDataType::Dictionary);
  detach();
  return dictionary();
}

// Keys and values that get stored are taken by value: should one be this dictionary, it then counts
// as a sharer, and the dictionary can't come to hold itself.
void VarData::insert(VarData key, VarData value) {
  detachedDictionary().set(std::move(key), std::move(value));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
VarData& VarData::operator[](VarData key) { return detachedDictionary().findOrInsert(key); }

void VarData::erase(const VarData& key) { detachedDictionary().erase(key); }

const VarData& VarData::find(const VarData& key) const { return dictionary().find(key); }

bool VarData::contains(const VarData& key) const { return dictionary().contains(key); }

VarDataIterator VarData::begin() const { return VarDataIterator(dictionary().begin()); }

VarDataIterator VarData::end() const { return VarDataIterator(dictionary().end()); }

VarDataIterator VarData::findIterator(const VarData& key) const {
  return VarDataIterator(dictionary().findIterator(key));
}
