#pragma once

#include <cstdint>
#include <span>

#include "kq/vel/Guid.h"

// Which objects can be stored, and what each of them may hold.
namespace kq::database {

inline constexpr uint32_t kNoProperty = 0;

struct Property {
  uint32_t id;
  const vel::Guid* targetClass = nullptr;  // Of a reference or a reference array.
};

struct ObjectClass {
  // Null when neither this class nor its base has it.
  const Property* findProperty(uint32_t propertyId) const;

  bool isA(const vel::Guid& classId) const { return id == classId || (base && base->isA(classId)); }

  vel::Guid id;
  const ObjectClass* base;
  std::span<const Property> properties;
  uint32_t nameProperty;  // By which the object is found in a reference array.
};

// Null for an unknown class.
const ObjectClass* FindClass(const vel::Guid& id);

bool HasDerivedClasses(const vel::Guid& id);

}  // namespace kq::database
