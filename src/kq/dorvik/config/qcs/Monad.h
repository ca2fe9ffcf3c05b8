#pragma once

#include "kq/dorvik/config/qcs/Connection.h"
#include "kq/dorvik/config/qcs/Node.h"

namespace kq::dorvik::config::qcs {

// A node that the engine instantiates from a class: a variable or an I/O server.
class Monad : public TypedObject<Monad, schema::Monad, Node> {
 public:
  using TypedObject::TypedObject;

  vel::WideString getClassName() const { return GetString(*this, Id::kClassName); }
  void setClassName(const vel::WideString& text) { SetString(*this, Id::kClassName, text); }

  VarData getAttributes() const { return GetVarData(*this, Id::kAttributes); }
  void setAttributes(const VarData& value) { SetVarData(*this, Id::kAttributes, value); }

  VarData getValue0E() const { return GetVarData(*this, Id::kValue0E); }
  void setValue0E(const VarData& value) { SetVarData(*this, Id::kValue0E, value); }

  vel::Vector<Connection> getConnections() const {
    return GetReferenceArray<Connection>(*this, Id::kConnections);
  }
  void setConnections(const vel::Vector<Connection>& list) {
    SetReferenceArray(*this, Id::kConnections, list);
  }

  // Deletes the connections and the children, then this monad.
  void deleteTree();

  static void copyFrom(const Monad& source, Configuration& destination, Monad& target);
};

}  // namespace kq::dorvik::config::qcs
