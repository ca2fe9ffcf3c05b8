#pragma once

namespace kq::vel {

// The root of the interfaces that an object hands out by number.
class Interface {
 public:
  virtual ~Interface() = default;
};

}  // namespace kq::vel
