#include <gtest/gtest.h>

#include "hoskel.h"
#include "interfaces/Export.h"
#include "platform/Modules.h"

// LeakSanitizer misreads the thread-local storage of a library that was loaded at run time once a
// thread of that library has used it, and crashes when it checks for leaks at exit. Leaving that
// storage out of what counts as reachable can only make the check stricter.
HOSKEL_EXPORT const char* __lsan_default_options() { return "use_tls=0"; }

namespace kq::platform {
namespace {

TEST(Loading, AStartedLibraryOutlivesItsUnloading) {
  Module* const module = OpenModule(u"hoskel.dll", DependencySearch::Standard);
  ASSERT_NE(module, nullptr);
  const auto describe = reinterpret_cast<decltype(&QRBGetErrorDescription)>(
      FindSymbol(module, "QRBGetErrorDescription"));
  const char* const message = describe(QRBErrorBufferFull);
  CloseModule(module);

  ASSERT_TRUE(ModulePathOf(message));
  EXPECT_STREQ(describe(QRBErrorBufferFull), "Buffer is full");
}

}  // namespace
}  // namespace kq::platform
