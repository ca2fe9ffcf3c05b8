#include "kq/dorvik/config/qcs/Monad.h"

namespace kq::dorvik::config::qcs {

void Monad::deleteTree() {
  DeleteObjects(getConnections());
  Node::deleteTree();
}

void Monad::copyFrom(const Monad& source, Configuration& destination, Monad& target) {
  Node::copyFrom(source, destination, target);
  target.setClassName(source.getClassName());
  vel::Vector<Connection> connections = CopyObjects(source.getConnections(), destination);
  for (Connection& connection : connections) connection.setOwner(target);
  target.setConnections(connections);
  target.setAttributes(source.getAttributes());
  target.setValue0E(source.getValue0E());
}

}  // namespace kq::dorvik::config::qcs
