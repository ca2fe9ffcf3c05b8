/*
 * Implements the handles through which clients read and change a single object or blob. A handle
 * keeps the shared Database and an ObjectRef, never a value, so property values are fetched anew
 * on every call. Property access first checks the property against the type of the accessor and
 * the class of the object, then does its table work in one read or write. Array getters share a
 * protocol: Measure reports the count and decides whether elements are copied, and these are
 * prepared in full before the caller's array is touched.
 */
#include "database/StoredObject.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/Storage.h"
#include "database/Texts.h"
#include "interfaces/QcsSchema.h"
#include "kq/vel/NumericCast.h"
#include "kq/vel/osdep/CodePage.h"
#include "kq/vel/osdep/IntegerToString.h"

namespace kq::database {
namespace {

using schema::ValueType;

// Gives the count, and says whether the caller wants the elements too.
bool Measure(size_t size, uint32_t capacity, const void* array, uint32_t* count) {
  // The count is written before the capacity is tested, so a refused caller still learns how much
  // room is needed. For 5 elements, a null array gives count 5 and false; an array with room for 3
  // gives count 5 and a refusal; one with room for 5 gives true.
  Required(count) = vel::NumericCast<uint32_t>(size);
  if (array && capacity < size) throw Refusal(hresult::kArrayTooSmall, "The array is too small.");
  return array != nullptr;
}

template <class T>
std::span<T> ArrayOf(T* elements, uint32_t count) {
  // Required is applied only when there are elements, so an empty array may come with a null
  // pointer.
  return {count == 0 ? nullptr : &Required(elements), count};
}

// Asks through the interface and assumes nothing about the implementation behind it. Whether the
// id exists in this database is settled later, by Tables::findSuitable.
vel::Guid IdOf(IqcsObject* object) {
  vel::Guid id;
  const HResult result = Required(object).GetID(&id);
  if (Failed(result)) throw Refusal(result, "The object that is referred to has no id.");
  return id;
}

// Checks neither type nor class, because GetBlob has done so before making it. That the object
// still exists is seen to by Tables on each call.
class StoredBlob final : public ReportingObject<IqcsBlob> {
 public:
  StoredBlob(std::shared_ptr<Database> database, const ObjectRef& object, uint32_t property)
      : database_(std::move(database)), object_(object), property_(property) {}

  HResult SetBytes(uint32_t size, const uint8_t* bytes) override {
    return Operation<IqcsBlob>([&] {
      // For size 0 the view is empty and its pointer may be null; Rows::bind stores that as an
      // empty blob, not as NULL.
      const std::string_view value(reinterpret_cast<const char*>(ArrayOf(bytes, size).data()),
                                   size);
      database_->write([&](Tables tables) { tables.setBytes(object_, property_, value); });
    });
  }

  HResult GetBytes(uint32_t capacity, uint8_t* bytes, uint32_t* size) override {
    return Operation<IqcsBlob>([&] {
      const std::string value =
          database_->read([&](Tables tables) { return tables.bytes(object_, property_); });
      // A caller that asks for the size first and the bytes later makes two separate reads. The
      // value may have grown in between, so the capacity is tested against the value just read.
      if (Measure(value.size(), capacity, bytes, size)) std::ranges::copy(value, bytes);
    });
  }

 private:
  const std::shared_ptr<Database> database_;
  const ObjectRef object_;
  const uint32_t property_;
};

class StoredObject final : public ReportingObject<IqcsObject, IqcsFastObject, IqcsIndexedObject> {
 public:
  StoredObject(std::shared_ptr<Database> database, const ObjectRef& object)
      : database_(std::move(database)), self_(object) {}

  HResult GetID(vel::Guid* id) override {
    return Operation<IqcsObject>([&] { Required(id) = self_.id; });
  }

  // Serves the class property alone. The answer comes from the handle and not from the tables, so,
  // like GetID, it works even after the object has been removed.
  HResult GetGuid(uint32_t property, vel::Guid* value) override {
    return Operation<IqcsObject>([&] {
      if (property != schema::kClassProperty) refuse(property);
      Required(value) = self_.objectClass->id;
    });
  }

  HResult GetStorage(IqcsStorage** storage) override {
    return Operation<IqcsObject>([&] {
      IqcsStorage*& result = Cleared(storage);
      // Each call makes another Storage over the same Database, so pointers can't be compared to
      // find out whether two objects share a configuration.
      result = NewStorage(database_).detach();
    });
  }

  HResult SetI32(uint32_t property, int32_t value) override {
    return setNumber(property, ValueType::I32, value);
  }
  HResult SetU32(uint32_t property, uint32_t value) override {
    return setNumber(property, ValueType::U32, value);
  }
  HResult SetF64(uint32_t property, double value) override {
    return setNumber(property, ValueType::F64, value);
  }
  HResult GetI32(uint32_t property, int32_t* value) override {
    return getNumber(property, ValueType::I32, value);
  }
  HResult GetU32(uint32_t property, uint32_t* value) override {
    return getNumber(property, ValueType::U32, value);
  }
  HResult GetF64(uint32_t property, double* value) override {
    return getNumber(property, ValueType::F64, value);
  }

  HResult SetString(uint32_t property, const char16_t* text) override {
    return Operation<IqcsObject>(
        [&] { setBytes(property, ValueType::String, BytesOf(vel::WideView(text))); });
  }

  HResult GetString(uint32_t property, char16_t** text) override {
    return Operation<IqcsObject>([&] {
      char16_t*& result = Cleared(text);
      result = NewText(getText(property, ValueType::String)).release();
    });
  }

  // The texts are stored one after another, each with its NUL.
  HResult SetStringArray(uint32_t property, uint32_t count, const char16_t* const* texts) override {
    return Operation<IqcsObject>([&] {
      std::u16string joined;
      // "ab" and "c" become the 5 units a, b, NUL, c, NUL. An empty text adds just its NUL and so
      // keeps its place in the array.
      for (const vel::WideView text : ArrayOf(texts, count)) joined.append(text).push_back(u'\0');
      // An array of strings has no value type of its own. The property is a Blob, so GetBlob
      // reaches the same bytes.
      setBytes(property, ValueType::Blob, BytesOf(joined));
    });
  }

  HResult GetStringArray(uint32_t property, uint32_t capacity, char16_t** texts,
                         uint32_t* count) override {
    return Operation<IqcsObject>([&] {
      const std::u16string joined = getText(property, ValueType::Blob);
      std::vector<OwnedText> copies;
      // For the 5 units of "ab" and "c", start goes 0, 3, 5 and two texts come out. The extra 1
      // skips the NUL and also gets the loop past an empty text.
      for (size_t start = 0; start < joined.size();) {
        // The view ends at the next NUL. If the stored bytes lack the last one, the terminator of
        // joined itself stops it.
        const std::u16string_view text(&joined[start]);
        copies.push_back(NewText(text));
        start += text.size() + 1;
      }
      if (Measure(copies.size(), capacity, texts, count))
        for (OwnedText& copy : copies) *texts++ = copy.release();
    });
  }

  HResult GetBlob(uint32_t property, IqcsBlob** blob) override {
    return Operation<IqcsObject>([&] {
      IqcsBlob*& result = Cleared(blob);
      // The only check of the property on the way to a blob, as StoredBlob makes none.
      check(property, ValueType::Blob);
      result = MakeComObject<StoredBlob>(database_, self_, property).detach();
    });
  }

  HResult SetReference(uint32_t property, IqcsObject* object) override {
    // A null object becomes an empty list, which makes setTargets delete the link and add none.
    // That is how a reference is unset.
    return Operation<IqcsObject>(
        [&] { setTargets(property, ValueType::Reference, ArrayOf(&object, object ? 1 : 0)); });
  }

  HResult GetReference(uint32_t property, IqcsObject** object) override {
    return Operation<IqcsObject>([&] {
      IqcsObject*& result = Cleared(object);
      const auto targets = getTargets(property, ValueType::Reference);
      // An unset reference is not an error: the call succeeds and hands out no object.
      if (!targets.empty()) result = NewStoredObject(database_, targets.front()).detach();
    });
  }

  HResult SetReferenceArray(uint32_t property, uint32_t count,
                            IqcsObject* const* objects) override {
    return Operation<IqcsObject>(
        [&] { setTargets(property, ValueType::ReferenceArray, ArrayOf(objects, count)); });
  }

  HResult GetReferenceArray(uint32_t property, uint32_t capacity, IqcsObject** objects,
                            uint32_t* count) override {
    return Operation<IqcsObject>([&] {
      handOut(getTargets(property, ValueType::ReferenceArray), capacity, objects, count);
    });
  }

  HResult GetReferenceArray(uint32_t property, uint32_t capacity, const vel::Guid& elementClass,
                            IqcsObject** objects, uint32_t* count) override {
    return Operation<IqcsFastObject>([&] {
      auto targets = getTargets(property, ValueType::ReferenceArray);
      // The filter comes before the count. Of 5 targets with 2 of the wanted class or derived from
      // it, the caller is told 2 and needs room for only 2.
      std::erase_if(targets,
                    [&](const ObjectRef& each) { return !each.objectClass->isA(elementClass); });
      handOut(targets, capacity, objects, count);
    });
  }

  HResult FindElement(uint32_t property, const char16_t* name, IqcsObject** object) override {
    return Operation<IqcsIndexedObject>([&] {
      IqcsObject*& result = Cleared(object);
      check(property, ValueType::ReferenceArray);
      // Names are compared by their case-insensitive key, and the element that comes first in the
      // array wins. When none matches, the call still succeeds and gives no object.
      const auto found = database_->read(
          [&](Tables tables) { return tables.findTarget(self_, property, vel::WideView(name)); });
      if (found) result = NewStoredObject(database_, *found).detach();
    });
  }

  HResult AppendElement(uint32_t property, IqcsObject* object) override {
    // The pointer to member picks the table operation; the checks around it are the same for
    // adding and removing.
    return changeElement(&Tables::appendTarget, property, object);
  }

  HResult RemoveElement(uint32_t property, IqcsObject* object) override {
    return changeElement(&Tables::removeTarget, property, object);
  }

 private:
  [[noreturn]] static void refuse(uint32_t property) {
    throw Refusal(hresult::kInvalidArgument,
                  "The object has no property 0x" +
                      vel::osdep::WideToAnsi(vel::osdep::IntegerToString(property, 16)) +
                      " of that type.");
  }

  void check(uint32_t property, ValueType type) const {
    // Both halves are needed. The type is part of the property id and must suit the accessor, so
    // SetI32 is refused on a U32 property; the lookup turns away ids that the class doesn't have.
    if (schema::TypeOf(property) != type || !self_.objectClass->findProperty(property))
      refuse(property);
  }

  void setBytes(uint32_t property, ValueType type, std::string_view bytes) {
    check(property, type);
    database_->write([&](Tables tables) { tables.setBytes(self_, property, bytes); });
  }

  std::u16string getText(uint32_t property, ValueType type) {
    check(property, type);
    return database_->read([&](Tables tables) { return tables.text(self_, property); });
  }

  template <class Number>
  HResult setNumber(uint32_t property, ValueType type, Number value) {
    return Operation<IqcsObject>([&] {
      // The number is stored as its bytes in memory, 4 for the integers and 8 for a double. The
      // view points at the parameter, which outlives the write.
      setBytes(property, type, {reinterpret_cast<const char*>(&value), sizeof value});
    });
  }

  template <class Number>
  HResult getNumber(uint32_t property, ValueType type, Number* value) {
    return Operation<IqcsObject>([&] {
      check(property, type);
      Required(value) = database_->read([&](Tables tables) {
        const std::string bytes = tables.bytes(self_, property);
        Number number = 0;
        // No bytes at all means that the property was never set, and the number stays 0. Any other
        // size must match exactly: 4 bytes under an F64 property count as damage, and more than 8
        // would overrun number in the copy below.
        if (!bytes.empty() && bytes.size() != sizeof number) tables.failAsDamaged();
        std::memcpy(&number, bytes.data(), bytes.size());
        return number;
      });
    });
  }

  void setTargets(uint32_t property, ValueType type, std::span<IqcsObject* const> objects) {
    check(property, type);
    std::vector<vel::Guid> ids;
    ids.reserve(objects.size());
    // The ids are collected before the write starts, because GetID is a call into an object of the
    // caller's, and its failure should come before anything is changed.
    for (IqcsObject* object : objects) ids.push_back(IdOf(object));
    database_->write([&](Tables tables) { tables.setTargets(self_, property, ids); });
  }

  std::vector<ObjectRef> getTargets(uint32_t property, ValueType type) {
    check(property, type);
    return database_->read([&](Tables tables) { return tables.targets(self_, property); });
  }

  // All of the references or, should memory run out, none.
  void handOut(const std::vector<ObjectRef>& targets, uint32_t capacity, IqcsObject** objects,
               uint32_t* count) {
    // When only the count is wanted, no handles are made.
    if (!Measure(targets.size(), capacity, objects, count)) return;
    std::vector<ComPtr<IqcsObject>> handles;
    handles.reserve(targets.size());
    // Each ComPtr owns its handle until the loop below detaches it, so a failure halfway releases
    // those already made and leaves the caller's array as it was.
    for (const ObjectRef& target : targets) handles.push_back(NewStoredObject(database_, target));
    for (auto& handle : handles) *objects++ = handle.detach();
  }

  template <class Change>
  HResult changeElement(Change change, uint32_t property, IqcsObject* object) {
    return Operation<IqcsIndexedObject>([&] {
      check(property, ValueType::ReferenceArray);
      const vel::Guid id = IdOf(object);
      database_->write([&](Tables tables) { (tables.*change)(self_, property, id); });
    });
  }

  const std::shared_ptr<Database> database_;
  const ObjectRef self_;
};

}  // namespace

// Looks nothing up, so the object should come from a table lookup or have just been created. If it
// is removed later, the handle stays valid and Tables refuses its calls with kNoSuchObject.
ComPtr<IqcsObject> NewStoredObject(std::shared_ptr<Database> database, const ObjectRef& object) {
  return MakeComObject<StoredObject>(std::move(database), object);
}

}  // namespace kq::database
