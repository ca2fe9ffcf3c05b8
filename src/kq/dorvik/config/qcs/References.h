#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kq/dorvik/config/qcs/Object.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "kq/vel/exception/Exceptions.h"

// Reading and writing a property that refers to other objects.
namespace kq::dorvik::config::qcs {

std::optional<Object> FindReference(const Object& object, uint32_t id);

// Throws NotFound when the reference is unset.
template <typename Handle>
Handle GetReference(const Object& object, uint32_t id) {
  const std::optional<Object> target = FindReference(object, id);
  if (!target) throw WithLocation(vel::NotFound());
  return Handle(*target);
}

// Null clears the reference.
void SetReference(Object& object, uint32_t id, IqcsObject* target);

std::vector<ComPtr<IqcsObject>> ReadReferenceArray(const Object& object,
                                                   const vel::Guid& elementClass, uint32_t id);
void WriteReferenceArray(Object& object, uint32_t id, std::span<IqcsObject* const> elements);

// Appends to `elements`.
template <typename Handle>
void GetReferenceArray(const Object& object, const vel::Guid& elementClass, uint32_t id,
                       vel::Vector<Handle>& elements) {
  const auto references = ReadReferenceArray(object, elementClass, id);
  elements.reserve(static_cast<uint32_t>(references.size()));
  for (const auto& reference : references) elements.push_back(Handle(reference.get()));
}

template <typename Handle>
vel::Vector<Handle> GetReferenceArray(const Object& object, uint32_t id) {
  vel::Vector<Handle> elements;
  GetReferenceArray(object, Handle::kClass, id, elements);
  return elements;
}

template <typename Handle>
std::vector<IqcsObject*> InterfacesOf(const vel::Vector<Handle>& handles) {
  std::vector<IqcsObject*> interfaces;
  interfaces.reserve(handles.size());
  for (const Handle& handle : handles) interfaces.push_back(&handle.require());
  return interfaces;
}

template <typename Handle>
void SetReferenceArray(Object& object, uint32_t id, const vel::Vector<Handle>& elements) {
  WriteReferenceArray(object, id, InterfacesOf(elements));
}

// A reference array whose elements have names.
struct NamedList {
  uint32_t id;
  vel::Guid elementClass;
  uint32_t nameId;
};

// The rest use the database's index. With a database that has none they read the whole array.

// The first element of that name, ignoring case.
std::optional<Object> FindElement(const Object& object, const NamedList& list,
                                  const vel::WideString& name);
void AppendElements(Object& object, const NamedList& list, std::span<IqcsObject* const> elements);
void AppendElement(Object& object, const NamedList& list, const Object& element);

// Takes out the first occurrence, if there is one.
void RemoveElement(Object& object, const NamedList& list, const Object& element);

}  // namespace kq::dorvik::config::qcs
