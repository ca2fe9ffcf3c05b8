#include <gtest/gtest.h>

#include "hoskel.h"
#include "platform/Modules.h"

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
