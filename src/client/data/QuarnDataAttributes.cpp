/*
 * Reads and changes the named attributes that a value carries in its FlexData. Reads and deletion
 * pass through attributeCarrier, which fails for a value held in another form. setAttribute
 * instead converts such a value, and attributeCount reports zero for it.
 */
#include <algorithm>

#include "client/data/DataTypes.h"
#include "client/data/QuarnData.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {

using vel::AnsiString;
using vel::FlexData;

const FlexData& QuarnData::attributeCarrier() const {
  Require(value_.is(VarDataType::FlexData), QRBErrorDataAttributeNotAvailable);
  return *value_.asFlexData();
}

// Other handles, and writes that are still queued, may share the value: each change is to a copy.
void QuarnData::setAttribute(const char* name, const VarData& attribute) {
  VarData converted = value_;
  // The conversion works on a local, and value_ is assigned last, so a failure on the way leaves
  // the old value.
  FlexData changed = EnsureFlexDataValue(converted, /*allowEmpty=*/true);
  // The attribute must already hold FlexData, as the pointer is dereferenced directly.
  changed.setAttribute(AnsiString(name), *attribute.asFlexData());
  value_ = VarData(std::move(changed));
}

void QuarnData::deleteAttribute(const char* name) {
  // Deleting an absent name succeeds and changes nothing, but a value without FlexData still fails
  // inside hasAttribute.
  if (!hasAttribute(name)) return;
  FlexData changed = attributeCarrier();
  changed.removeAttribute(AnsiString(name));
  value_ = VarData(std::move(changed));
}

QuarnData QuarnData::getAttribute(const char* name) const {
  return QuarnData(attributeCarrier().getAttribute(AnsiString(name)));
}

bool QuarnData::hasAttribute(const char* name) const {
  return attributeCarrier().hasAttribute(AnsiString(name));
}

uint32_t QuarnData::attributeCount() const {
  const FlexData* flex = FlexDataOf(value_);
  return flex ? flex->attributeNames().size() : 0;
}

void QuarnData::attributeNames(char** names, uint64_t capacity) const {
  const FlexData& carrier = attributeCarrier();
  names[0] = nullptr;
  const vel::Vector<AnsiString> texts = carrier.attributeNames();
  // More room than there are names is accepted; too little fails before any text is copied out.
  Require(texts.size() <= capacity, QRBErrorInvalidArraySize);
  std::fill_n(names, texts.size(), nullptr);
  NewCallerStrings(texts, names);
}

}  // namespace kq::client
