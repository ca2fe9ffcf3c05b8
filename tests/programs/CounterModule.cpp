#include "interfaces/Export.h"

// Counts its calls, so that a test can tell whether the module was unloaded in between.
HOSKEL_EXPORT int NextCount() {
  static int count = 0;
  return ++count;
}
