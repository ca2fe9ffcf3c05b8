#pragma once

#include <cstdint>

#include "kq/vel/Interface.h"

namespace kq::dorvik {

// An object that hands out its further interfaces by number.
class IGetInterface {
 public:
  // Null for an id that the object doesn't know.
  virtual vel::Interface* getInterface(uint32_t id) = 0;

 protected:
  ~IGetInterface() = default;
};

}  // namespace kq::dorvik
