#pragma once

#include "kq/vel/StringBase.h"

namespace kq::dorvik::config::qcs {

struct DatabaseLocation {
  vel::WideString machine;
  vel::WideString databaseName;
  vel::WideString databaseFolder;

  bool operator==(const DatabaseLocation&) const = default;
};

}  // namespace kq::dorvik::config::qcs
