#include "kq/dorvik/config/qcs/Connection.h"

#include "kq/dorvik/config/qcs/Monad.h"

namespace kq::dorvik::config::qcs {

vel::QuarnURL Connection::getSource() const { return vel::QuarnURL(GetString(*this, Id::kSource)); }

void Connection::setSource(const vel::QuarnURL& source) {
  SetString(*this, Id::kSource, source.getString());
}

vel::QuarnURL Connection::getSinkPath() const {
  return vel::QuarnURL(GetString(*this, Id::kSinkPath));
}

void Connection::setSinkPath(const vel::QuarnURL& path) {
  SetString(*this, Id::kSinkPath, path.getString());
}

Monad Connection::getOwner() const { return GetReference<Monad>(*this, Id::kOwner); }

void Connection::setOwner(const Monad& owner) { SetReference(*this, Id::kOwner, &owner.require()); }

void Connection::copyFrom(const Connection& source, Configuration& /*destination*/,
                          Connection& target) {
  target.refreshID();
  target.setSource(source.getSource());
  target.setSinkPath(source.getSinkPath());
}

}  // namespace kq::dorvik::config::qcs
