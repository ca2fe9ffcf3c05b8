#pragma once

#include <cstdio>
#include <cstdlib>

namespace kq::test {

// Ends a fuzzer's run, as a finding, when a property does not hold.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n", property);
  std::abort();
}

}  // namespace kq::test
