#pragma once

#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"

namespace kq::vel::osdep {

// Lists directories.
class FileFinder {
 public:
  // The entries that match the pattern's last component ('*' and '?' are wildcards), "." and ".."
  // included, each with the pattern's drive and directory before it. The order is the system's.
  Vector<WideString> list(const WideString& pattern) const;

  // No search outlives list(), so a finder is always idle and this has nothing to release.
  void close() const {}
};

}  // namespace kq::vel::osdep
