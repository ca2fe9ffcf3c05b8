#include "kq/vel/DLLAlloc.h"

#include <cstring>
#include <string_view>

#include <gtest/gtest.h>

#include "kq/vel/osdep/SysString.h"
#include "platform/Memory.h"

namespace kq::vel {
namespace {

TEST(DLLAlloc, SharesItsBlocksWithTheMallocInterfaceAndFreesAtSizeZero) {
  void* block = DLLAlloc(4);
  std::memcpy(block, "abc", 4);
  block = platform::MallocInterfaceRealloc(block, 100000);
  EXPECT_STREQ(static_cast<char*>(block), "abc");
  EXPECT_EQ(DLLRealloc(block, 0), nullptr);
}

TEST(SysString, KnowsItsLengthBeyondANul) {
  const osdep::SysString text(platform::AllocComString({u"a\0bc", 3}));
  EXPECT_EQ(platform::ComStringLength(text.get()), 3u);
  EXPECT_EQ(std::u16string_view(text.get(), 4), std::u16string_view(u"a\0b", 4));
  EXPECT_EQ(platform::ComStringLength(nullptr), 0u);
}

}  // namespace
}  // namespace kq::vel
