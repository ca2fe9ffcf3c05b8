#pragma once

#include "kq/dorvik/config/qcs/Node.h"

namespace kq::dorvik::config::qcs {

// A node that only groups others.
class Folder : public TypedObject<Folder, schema::Folder, Node> {
 public:
  using TypedObject::TypedObject;
};

}  // namespace kq::dorvik::config::qcs
