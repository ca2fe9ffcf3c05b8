#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/catalog/Protection.h"
#include "engine/catalog/Value.h"
#include "kq/vel/Guid.h"
#include "kq/vel/QuarnURL.h"
#include "network/wire/Fault.h"

// The questions that the engine has for its configuration, each with room for the answer.
namespace kq::engine {

// What is at a path.
struct Finding {
  wire::Fault fault = wire::Fault::ConfigurationUnreadable;
  Protection::Pointer protection;  // Of as much of the path as exists.
  std::optional<vel::Guid> id;     // None after a fault, and in the system process.
  Value startValue;
};

struct Lookup {
  std::string key;
  vel::WideString path;
  std::optional<vel::Guid> knownId;  // The start value of this variable isn't wanted.

  Finding finding;
};

struct CatalogListing {
  struct Entry {
    uint16_t kind;  // A BrowseKind.
    vel::WideString name;
    std::string key;
    Finding finding;
  };

  vel::QuarnURL path;

  Finding finding;
  std::vector<Entry> entries;
};

}  // namespace kq::engine
