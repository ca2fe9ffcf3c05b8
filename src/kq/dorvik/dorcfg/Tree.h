#pragma once

#include <optional>

#include "kq/dorvik/config/qcs/Dorvik.h"
#include "kq/dorvik/config/qcs/Monad.h"
#include "kq/dorvik/dorcfg/IConfig2.h"
#include "kq/vel/exception/Exception.h"

// Paths and nodes, as the operations of Config share them.
namespace kq::dorvik::dorcfg {

namespace qcs = config::qcs;

// Throws InvalidArgument2 with the message unless the path is machine-relative and has a component.
void RequireNodePath(const vel::QuarnURL& path, const char* message,
                     vel::ThrowSite site = vel::ThrowSite::here());

// The components of `url` after as many as `prefix` has, as a relative URL.
vel::QuarnURL RelativePathBelow(const vel::QuarnURL& prefix, const vel::QuarnURL& url);

// Nothing for an object of any other kind. Throws QCSException when the kind can't be read.
std::optional<NodeKind> KindOf(const qcs::Node& node);

// The node at the path. Throws InvalidArgument2 with the message unless it is a process or folder.
qcs::Node FindContainer(const qcs::Dorvik& root, const vel::QuarnURL& path, const char* message,
                        vel::ThrowSite site = vel::ThrowSite::here());

// The deepest monad along the URL. Throws NotFound2.
qcs::Monad FindMonadNode(const qcs::Dorvik& root, const vel::QuarnURL& url);

// With everything below it.
void DeleteChild(qcs::Node parent, qcs::Node child);

}  // namespace kq::dorvik::dorcfg
