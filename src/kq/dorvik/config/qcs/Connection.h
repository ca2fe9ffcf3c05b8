#pragma once

#include "kq/dorvik/config/qcs/Object.h"
#include "kq/vel/QuarnURL.h"

namespace kq::dorvik::config::qcs {

class Monad;

// Feeds a source into a path inside the monad that owns it.
class Connection : public TypedObject<Connection, schema::Connection> {
 public:
  using TypedObject::TypedObject;

  vel::QuarnURL getSource() const;
  void setSource(const vel::QuarnURL& source);

  vel::QuarnURL getSinkPath() const;
  void setSinkPath(const vel::QuarnURL& path);

  // Throws NotFound when unset.
  Monad getOwner() const;
  void setOwner(const Monad& owner);

  static void copyFrom(const Connection& source, Configuration& destination, Connection& target);
};

}  // namespace kq::dorvik::config::qcs
