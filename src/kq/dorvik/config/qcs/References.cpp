#include "kq/dorvik/config/qcs/References.h"

#include <algorithm>

#include "kq/dorvik/config/qcs/Properties.h"
#include "kq/vel/NumericCast.h"

namespace kq::dorvik::config::qcs {
namespace {

// `fetch(capacity, array, count)` is asked for the count, then for the elements.
template <typename Fetch>
std::vector<ComPtr<IqcsObject>> FetchArray(Fetch fetch) {
  uint32_t count = 0;
  fetch(0, nullptr, &count);
  if (count == 0) return {};

  // All room is made beforehand, so that nothing can fail before each reference has its owner.
  std::vector<IqcsObject*> received(count);
  std::vector<ComPtr<IqcsObject>> owned;
  owned.reserve(count);
  fetch(count, received.data(), &count);
  for (uint32_t i = 0; i < count; ++i) owned.push_back(ComPtr<IqcsObject>::adopt(received[i]));
  return owned;
}

// Null when the object doesn't offer it.
template <typename Interface>
ComPtr<Interface> Optional(const Object& object) {
  ComPtr<Interface> found;
  Query(object.require(), found);
  return found;
}

vel::Vector<Object> ReadList(const Object& object, const NamedList& list) {
  vel::Vector<Object> elements;
  GetReferenceArray(object, list.elementClass, list.id, elements);
  return elements;
}

}  // namespace

std::optional<Object> FindReference(const Object& object, uint32_t id) {
  ComPtr<IqcsObject> target;
  ThrowIfFailed(object.require().GetReference(id, target.put()), object.require(),
                "IqcsObject::GetReference");
  if (!target) return std::nullopt;
  return Object(target.get());
}

void SetReference(Object& object, uint32_t id, IqcsObject* target) {
  ThrowIfFailed(object.require().SetReference(id, target), object.require(),
                "IqcsObject::SetReference");
}

std::vector<ComPtr<IqcsObject>> ReadReferenceArray(const Object& object,
                                                   const vel::Guid& elementClass, uint32_t id) {
  const auto fast = Optional<IqcsFastObject>(object);
  return FetchArray([&](uint32_t capacity, IqcsObject** array, uint32_t* count) {
    if (fast) {
      ThrowIfFailed(fast->GetReferenceArray(id, capacity, elementClass, array, count), *fast,
                    "IqcsFastObject::GetReferenceArray");
    } else {
      ThrowIfFailed(object.require().GetReferenceArray(id, capacity, array, count),
                    object.require(), "IqcsObject::GetReferenceArray");
    }
  });
}

void WriteReferenceArray(Object& object, uint32_t id, std::span<IqcsObject* const> elements) {
  const auto count = vel::NumericCast<uint32_t>(elements.size());
  ThrowIfFailed(object.require().SetReferenceArray(id, count, elements.data()), object.require(),
                "IqcsObject::SetReferenceArray");
}

std::optional<Object> FindElement(const Object& object, const NamedList& list,
                                  const vel::WideString& name) {
  // The index takes a name up to its first NUL, and would find one that is shorter.
  const auto index = Optional<IqcsIndexedObject>(object);
  if (index && name.find(u'\0') == vel::WideString::npos) {
    ComPtr<IqcsObject> element;
    ThrowIfFailed(index->FindElement(list.id, name.c_str(), element.put()), *index,
                  "IqcsIndexedObject::FindElement");
    if (element) return Object(element.get());
    return std::nullopt;
  }

  for (const Object& element : ReadList(object, list))
    if (GetString(element, list.nameId) == name) return element;
  return std::nullopt;
}

void AppendElements(Object& object, const NamedList& list, std::span<IqcsObject* const> elements) {
  if (const auto index = Optional<IqcsIndexedObject>(object)) {
    for (IqcsObject* element : elements)
      ThrowIfFailed(index->AppendElement(list.id, element), *index,
                    "IqcsIndexedObject::AppendElement");
    return;
  }

  const vel::Vector<Object> present = ReadList(object, list);
  std::vector<IqcsObject*> all = InterfacesOf(present);
  all.insert(all.end(), elements.begin(), elements.end());
  WriteReferenceArray(object, list.id, all);
}

void AppendElement(Object& object, const NamedList& list, const Object& element) {
  IqcsObject* const one[] = {&element.require()};
  AppendElements(object, list, one);
}

void RemoveElement(Object& object, const NamedList& list, const Object& element) {
  if (const auto index = Optional<IqcsIndexedObject>(object)) {
    ThrowIfFailed(index->RemoveElement(list.id, &element.require()), *index,
                  "IqcsIndexedObject::RemoveElement");
    return;
  }

  const vel::Vector<Object> present = ReadList(object, list);
  const Object* found = std::find(present.begin(), present.end(), element);
  if (found == present.end()) return;
  std::vector<IqcsObject*> rest = InterfacesOf(present);
  rest.erase(rest.begin() + (found - present.begin()));
  WriteReferenceArray(object, list.id, rest);
}

}  // namespace kq::dorvik::config::qcs
