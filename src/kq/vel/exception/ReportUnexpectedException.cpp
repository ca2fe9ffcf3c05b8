#include <cinttypes>
#include <cstdio>

#include "kq/vel/exception/Exception.h"
#include "kq/vel/osdep/ReleaseAssert.h"

namespace kq::vel {

uint32_t ReportUnexpectedException(const std::exception& error, const char* file, uint32_t line) {
  // On the stack, since the exception may be a failed allocation. A longer text is cut off.
  char report[1024];
  if (const auto* own = dynamic_cast<const Exception*>(&error)) {
    std::snprintf(report, sizeof(report),
                  "\n        Unexpected kq::vel::exception caught "
                  "\n        Thrown From File: %s"
                  "\n        Thrown From Line: %" PRIu32
                  "\n"
                  "\n        Description: %s\n",
                  Printable(own->file()), own->line(), Printable(own->what()));
  } else {
    std::snprintf(report, sizeof(report),
                  "\n        Unexpected std::exception caught "
                  "\n        Description: %s\n",
                  Printable(error.what()));
  }
  osdep::ReleaseAssertFailed(nullptr, report, file, line);
  return GetErrorCode(error);
}

}  // namespace kq::vel
