#pragma once

#include <cstdint>

#include "interfaces/Qcs.h"
#include "interfaces/QcsSchema.h"
#include "kq/dorvik/config/qcs/Exceptions.h"
#include "kq/vel/Guid.h"
#include "kq/vel/Vector.h"

// Handles on the objects of the configuration database. A failure of the database is a
// QCSException throughout. Whoever changes anything holds a SharedLock, and a handle must not
// outlive its Configuration.
namespace kq::dorvik::config::qcs {

class Configuration;

enum class ObjectKind : uint32_t {
  Unknown = 0,
  Node = 1,
  Process = 2,
  Connection = 4,
  Dorvik = 5,
  Class = 6,
  Monad = 7,
  SerialPort = 8,
  ClassConfiguration = 10,
  Project = 11,
  Folder = 12,
  Unreadable = 13,
};

// A copy of a handle refers to the same object.
class Object {
 public:
  class TypeError : public vel::FixedException<vel::kUnspecifiedErrorCode, "type error"> {};

  // Throws InvalidArgument for null.
  explicit Object(IqcsObject* object);

  // Creates an object of the class.
  Object(Configuration& configuration, const vel::Guid& classId);

  void swap(Object& other) noexcept;
  friend bool operator==(const Object& a, const Object& b) { return a.id_ == b.id_; }

  // Null and the default Guid, once the handle is empty.
  IqcsObject* getInterface() const { return object_.get(); }
  const vel::Guid& getID() const { return id_; }

  // Throws QCSException when the handle is empty.
  IqcsObject& require() const;

  void refreshID();
  ObjectKind getKind() const;

  // Removes this object alone, and empties the handle. A failure is reported, not thrown.
  void remove();

 private:
  friend void DeleteObject(Object& object);
  void clear();

  ComPtr<IqcsObject> object_;
  vel::Guid id_;
};

// What the typed handles share. Making one from an Object doesn't check the class; the database
// refuses the properties that the object lacks. Each also has
//   static void copyFrom(const Handle& source, Configuration& destination, Handle& target);
// which fills a new object for CopyObject.
template <typename Handle, typename Schema, typename Base = Object>
class TypedObject : public Base {
 public:
  static constexpr vel::Guid kClass = Schema::kClass;

  explicit TypedObject(const Object& object) : Base(object) {}
  explicit TypedObject(IqcsObject* object) : Base(object) {}

  static Handle create(Configuration& configuration) {
    return Handle(Object(configuration, kClass));
  }

 protected:
  using Id = Schema;
};

// Deletes the object with everything that it owns, and empties the handle. Throws
// Object::TypeError for an unknown or unreadable class.
void DeleteObject(Object& object);

template <typename Handle>
void DeleteObjects(vel::Vector<Handle> objects) {
  for (Handle& object : objects) DeleteObject(object);
}

// A deep copy, not committed. Throws Object::TypeError as above, and for a plain Node.
Object CopyObject(const Object& source, Configuration& destination);

template <typename Handle>
vel::Vector<Handle> CopyObjects(const vel::Vector<Handle>& sources, Configuration& destination) {
  vel::Vector<Handle> copies;
  copies.reserve(sources.size());
  for (const Handle& source : sources) copies.push_back(Handle(CopyObject(source, destination)));
  return copies;
}

}  // namespace kq::dorvik::config::qcs
