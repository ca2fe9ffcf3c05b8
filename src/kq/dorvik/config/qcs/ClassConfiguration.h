#pragma once

#include "kq/dorvik/config/qcs/Properties.h"

namespace kq::dorvik::config::qcs {

// A named setting of a project.
class ClassConfiguration : public TypedObject<ClassConfiguration, schema::ClassConfiguration> {
 public:
  using TypedObject::TypedObject;

  vel::WideString getName() const { return GetString(*this, Id::kName); }
  void setName(const vel::WideString& text) { SetString(*this, Id::kName, text); }

  VarData getValue() const { return GetVarData(*this, Id::kValue); }
  void setValue(const VarData& value) { SetVarData(*this, Id::kValue, value); }

  static void copyFrom(const ClassConfiguration& source, Configuration& destination,
                       ClassConfiguration& target);
};

}  // namespace kq::dorvik::config::qcs
