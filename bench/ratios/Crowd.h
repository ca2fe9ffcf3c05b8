#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Arrivals.h"
#include "hoskel.h"

namespace kq::bench {

// Variables in a new folder of a process, each with a subscriber that has had its value: what a
// plant keeps on an engine while it runs.
class Crowd {
 public:
  Crowd(const char* process, const std::string& folder, uint32_t count);
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;
  ~Crowd();

 private:
  QRBConnection connect(const std::string& path);

  Arrivals arrivals_;
  std::vector<QRBConnection> subscribers_;
};

}  // namespace kq::bench
