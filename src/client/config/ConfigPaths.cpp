/*
 * Builds the machine-relative paths that the configuration is addressed by. Text from a caller is
 * parsed only for the path of the parent; a name is appended as one component without parsing, so
 * separators inside it don't split it.
 */
#include "client/config/ConfigPaths.h"

#include <algorithm>
#include <utility>

#include "client/Errors.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::client {

using vel::QuarnURL;

QuarnURL ParseConfigPath(const char* text) {
  try {
    QuarnURL url{vel::WideString(text)};
    // A plain P\F is taken as relative to this machine, so it means the same as \\.\P\F. Whatever
    // is still of another kind after that is refused.
    if (url.kind() == QuarnURL::Kind::Relative) url.setKind(QuarnURL::Kind::MachineRelative);
    Require(url.kind() == QuarnURL::Kind::MachineRelative);
    // Nothing lies above a machine.
    Require(std::ranges::none_of(url, &QuarnURL::Component::isParent));
    return url;
  } catch (const vel::SyntaxError&) {
    throw QRBErrorInvalidArgument;
  }
}

QuarnURL MakeConfigPath(const char* path, vel::WideView name) {
  return name.empty() ? ParseConfigPath(path) : ChildPath(ParseConfigPath(path), name);
}

// Takes the parent by value, so the caller's path stays unchanged and can serve for many children.
QuarnURL ChildPath(QuarnURL parent, vel::WideView name) {
  parent.appendComponent({u'\\', name});
  return parent;
}

QuarnURL ProcessPath(vel::WideView name) {
  QuarnURL machine;
  machine.setKind(QuarnURL::Kind::MachineRelative);
  return ChildPath(std::move(machine), name);
}

}  // namespace kq::client
