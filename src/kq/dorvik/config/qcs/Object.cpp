#include "kq/dorvik/config/qcs/Object.h"

#include <utility>

#include "kq/dorvik/config/qcs/Configuration.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::dorvik::config::qcs {
namespace {

constexpr std::pair<vel::Guid, ObjectKind> kKinds[] = {
    {schema::Monad::kClass, ObjectKind::Monad},
    {schema::Folder::kClass, ObjectKind::Folder},
    {schema::Process::kClass, ObjectKind::Process},
    {schema::Node::kClass, ObjectKind::Node},
    {schema::Connection::kClass, ObjectKind::Connection},
    {schema::Dorvik::kClass, ObjectKind::Dorvik},
    {schema::Class::kClass, ObjectKind::Class},
    {schema::SerialPort::kClass, ObjectKind::SerialPort},
    {schema::ClassConfiguration::kClass, ObjectKind::ClassConfiguration},
    {schema::Project::kClass, ObjectKind::Project},
};

constexpr int32_t kPersistent = 1;

}  // namespace

Object::Object(IqcsObject* object) : object_(object) {
  if (!object) throw WithLocation(vel::InvalidArgument());
  refreshID();
}

Object::Object(Configuration& configuration, const vel::Guid& classId) {
  IqcsStorage& storage = configuration.storage();
  ThrowIfFailed(storage.CreateInstance(classId, kPersistent, object_.put()), storage,
                "IqcsStorage::CreateInstance");
  refreshID();
}

void Object::swap(Object& other) noexcept {
  std::swap(object_, other.object_);
  id_.swap(other.id_);
}

IqcsObject& Object::require() const {
  if (!object_) throw WithLocation(QCSException("The handle is empty", hresult::kInvalidPointer));
  return *object_;
}

void Object::refreshID() { ThrowIfFailed(require().GetID(&id_), *object_, "IqcsObject::GetID"); }

ObjectKind Object::getKind() const {
  vel::Guid classId;
  if (!object_ || Failed(object_->GetGuid(schema::kClassProperty, &classId)))
    return ObjectKind::Unreadable;
  for (const auto& [id, kind] : kKinds)
    if (id == classId) return kind;
  return ObjectKind::Unknown;
}

void Object::remove() {
  ComPtr<IqcsStorage> storage;
  ComPtr<IUnknown> report;
  HResult result = object_ ? object_->GetStorage(storage.put()) : hresult::kInvalidPointer;
  if (Succeeded(result)) result = storage->RemoveObject(id_, report.put());
  clear();
  if (Failed(result))
    vel::ReportUnexpectedException(QCSException("CqcsException from IsType", result));
}

void Object::clear() {
  object_.reset();
  id_ = {};
}

}  // namespace kq::dorvik::config::qcs
