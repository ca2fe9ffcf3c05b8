/*
 * Keeps named attributes in the same buffer as the value, between the leading length field and the
 * type entry. An attribute is an entry holding a name entry and the nested form of its value, and
 * lookups walk from one entry to the next. Adding, replacing and removing go through splice, which
 * resizes that region, so a pointer from findAttribute must not be used after it.
 */
#include "kq/vel/NumericCast.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdMeasure.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {

using fd::kCodeSize;
using fd::kLengthSize;
using fd::kLongHeaderSize;

const uint8_t* FlexData::findAttribute(const AnsiString& name) const {
  return empty() ? nullptr : fd::FindNamedAttribute(begin_ + kLengthSize, name, data_);
}

// Without attributes the type entry sits directly behind the length field.
bool FlexData::hasAttributes() const { return !empty() && typeEntry_ != begin_ + kLengthSize; }

bool FlexData::hasAttribute(const AnsiString& name) const { return findAttribute(name) != nullptr; }

FlexData FlexData::getAttribute(const AnsiString& name) const {
  const uint8_t* attribute = findAttribute(name);
  if (!attribute) throw WithLocation(NotFound());
  const uint8_t* first = attribute + kLongHeaderSize;
  const uint8_t* last = fd::NextEntry(attribute, data_);
  const uint8_t* nameEntry = fd::FindEntry(first, FdTypeCode::AttributeName, last);

  // The value is all of the attribute but its name.
  const ByteView before(first, nameEntry);
  const ByteView after(fd::NextEntry(nameEntry, last), last);
  FlexData value;
  // With the name first, as setAttribute writes it, everything after it is the value, type and
  // data together. With the name further on, it separates the type from the data.
  if (before.empty()) {
    value.assignFromViews(after, ByteView());
  } else {
    value.assignFromViews(before, after);
  }
  return value;
}

void FlexData::setAttribute(const AnsiString& name, const FlexData& value) {
  if (&value == this) return setThroughCopy(&FlexData::setAttribute, name, value);
  // An attribute needs a type entry to stand before, so an empty object becomes a Void one. It is
  // built aside and swapped in, so a failure leaves this object empty.
  if (empty()) {
    FlexData carrier;
    carrier.setVoid();
    carrier.setAttribute(name, value);
    return swap(carrier);
  }
  fd::CheckNested(&value, 1);
  const ByteView form = fd::NestedForm(&value);
  const uint32_t nameLength = fd::AdjustSize(fd::StringDataSize(name), kLengthSize + kCodeSize);
  // Both lengths count their own field but not the code before it. The value's form is counted
  // with its leading length field, which isn't copied below; that makes room for the attribute's
  // own.
  const auto length = NumericCast<uint32_t>(uint64_t{form.size()} + kCodeSize + nameLength);

  const uint8_t* old = findAttribute(name);
  // Signed, because a shorter replacement shrinks the buffer: 30 bytes over an old entry of 40
  // gives -10. A replacement keeps its place, while a new attribute goes in front of the others.
  const int64_t growth = int64_t{length} + kCodeSize - (old ? fd::EntryLength(old, data_) : 0);
  uint8_t* cursor = splice(old ? old : begin_ + kLengthSize, growth);
  cursor = fd::Write(cursor, typeEntry_, FdTypeCode::AttributeEntry, length,
                     FdTypeCode::AttributeName, nameLength, FdTypeCode::String);
  cursor += fd::WriteAnsiString(cursor, typeEntry_, name);
  fd::WriteBytes(cursor, typeEntry_, form.data() + kLengthSize, form.size() - kLengthSize);
}

void FlexData::removeAttribute(const AnsiString& name) {
  if (const uint8_t* attribute = findAttribute(name))
    splice(attribute, -int64_t{fd::EntryLength(attribute, data_)});
}

Vector<AnsiString> FlexData::attributeNames() const {
  Vector<AnsiString> names;
  if (empty()) return names;
  // Names come in stored order, so of two new attributes the one added last is listed first.
  // Entries without a name are passed over.
  for (const uint8_t* p = begin_ + kLengthSize; p < typeEntry_; p = fd::NextEntry(p, data_)) {
    if (const auto name = fd::AttributeName(p, data_))
      names.push_back(AnsiString(reinterpret_cast<const char*>(name->data()), name->size()));
  }
  return names;
}

}  // namespace kq::vel
