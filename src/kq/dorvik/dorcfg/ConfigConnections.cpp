/*
 * Adds and removes the connections that a monad keeps for its sinks. Both methods find the monad
 * from the sink path, edit the list read from it and store that list again with setConnections.
 */
#include <algorithm>

#include "kq/dorvik/dorcfg/Config.h"
#include "kq/dorvik/dorcfg/Tree.h"

namespace kq::dorvik::dorcfg {

void Config::newConnection(const vel::QuarnURL& source, const vel::QuarnURL& sink) {
  RequireNodePath(source, "Source must be a machine relative URL with at least one component.");
  RequireNodePath(sink, "Sink must be a machine relative URL with at least one component.");
  transact([&] {
    qcs::Monad monad = FindMonadNode(root_, sink);
    vel::Vector<qcs::Connection> connections = monad.getConnections();
    qcs::Connection& added = connections.emplace_back(qcs::Connection::create(configuration_));
    added.setOwner(monad);
    // The sink is stored relative to the monad: for the monad P\M and the sink P\M\x it is x.
    // deleteConnection must form it alike, or its comparison finds nothing.
    added.setSinkPath(RelativePathBelow(monad.getPath(), sink));
    added.setSource(source);
    monad.setConnections(connections);
  });
}

void Config::deleteConnection(const vel::QuarnURL& source, const vel::QuarnURL& sink) {
  transact([&] {
    qcs::Monad monad = FindMonadNode(root_, sink);
    const vel::QuarnURL sinkPath = RelativePathBelow(monad.getPath(), sink);
    vel::Vector<qcs::Connection> connections = monad.getConnections();
    auto* match = std::ranges::find_if(connections, [&](const qcs::Connection& each) {
      return each.getSinkPath() == sinkPath && each.getSource() == source;
    });
    if (match == connections.end()) throw WithLocation(vel::NotFound2("Connection"));

    // The object goes first, since the shift overwrites its handle. Of a, b, c without b, c moves
    // to the second place and the last is dropped, which leaves a, c in order.
    DeleteObject(*match);
    std::move(match + 1, connections.end(), match);
    connections.pop_back();
    monad.setConnections(connections);
  });
}

}  // namespace kq::dorvik::dorcfg
