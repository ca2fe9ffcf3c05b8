#include "kq/dorvik/config/qcs/Dorvik.h"
#include "kq/dorvik/config/qcs/Folder.h"
#include "kq/dorvik/config/qcs/Monad.h"
#include "kq/dorvik/config/qcs/Object.h"

// The two operations of Object.h that have to know every class.
namespace kq::dorvik::config::qcs {
namespace {

template <typename Handle>
Object CopyAs(const Object& source, Configuration& destination) {
  Handle copy = Handle::create(destination);
  Handle::copyFrom(Handle(source), destination, copy);
  return copy;
}

}  // namespace

void DeleteObject(Object& object) {
  switch (object.getKind()) {
    case ObjectKind::Node:
    case ObjectKind::Process:
    case ObjectKind::Folder:
      Node(object).deleteTree();
      break;
    case ObjectKind::Monad:
      Monad(object).deleteTree();
      break;
    case ObjectKind::Project:
      Project(object).deleteTree();
      break;
    case ObjectKind::Dorvik:
      Dorvik(object).deleteTree();
      break;
    case ObjectKind::Connection:
    case ObjectKind::Class:
    case ObjectKind::SerialPort:
    case ObjectKind::ClassConfiguration:
      object.remove();
      break;
    default:
      throw WithLocation(Object::TypeError());
  }
  object.clear();
}

Object CopyObject(const Object& source, Configuration& destination) {
  switch (source.getKind()) {
    case ObjectKind::Process:
      return CopyAs<Process>(source, destination);
    case ObjectKind::Connection:
      return CopyAs<Connection>(source, destination);
    case ObjectKind::Dorvik:
      return CopyAs<Dorvik>(source, destination);
    case ObjectKind::Class:
      return CopyAs<Class>(source, destination);
    case ObjectKind::Monad:
      return CopyAs<Monad>(source, destination);
    case ObjectKind::SerialPort:
      return CopyAs<SerialPort>(source, destination);
    case ObjectKind::ClassConfiguration:
      return CopyAs<ClassConfiguration>(source, destination);
    case ObjectKind::Project:
      return CopyAs<Project>(source, destination);
    case ObjectKind::Folder:
      return CopyAs<Folder>(source, destination);
    default:
      throw WithLocation(Object::TypeError());
  }
}

}  // namespace kq::dorvik::config::qcs
