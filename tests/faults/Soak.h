#pragma once

#include <cstdlib>
#include <cstring>

namespace kq::test {

// The tests of this folder have a short form, and a long one for `scripts/soak`, which sets
// HOSKEL_SOAK to 1.
inline bool IsSoaking() {
  const char* setting = std::getenv("HOSKEL_SOAK");
  return setting && std::strcmp(setting, "1") == 0;
}

template <class Amount>
Amount ShortOrLong(Amount shortForm, Amount longForm) {
  return IsSoaking() ? longForm : shortForm;
}

}  // namespace kq::test
