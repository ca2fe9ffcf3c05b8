#include "platform/ErrorInformation.h"

#include <thread>

#include <gtest/gtest.h>

namespace kq::platform {
namespace {

TEST(ErrorInformation, IsTakenOnceAndOnlyByItsThread) {
  SetErrorInformation({u"replaced", u"", {}, 0, u""});
  SetErrorInformation({u"Tür zu", u"source", {1, 2, 3}, 7, u"help"});
  std::thread([] {
    EXPECT_FALSE(TakeErrorInformation());
    SetErrorInformation({u"never taken", u"", {}, 0, u""});
  }).join();

  const auto taken = TakeErrorInformation();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->description, u"Tür zu");
  EXPECT_EQ(taken->source, u"source");
  EXPECT_EQ(taken->interfaceId, (std::array<uint8_t, 16>{1, 2, 3}));
  EXPECT_EQ(taken->helpContext, 7U);
  EXPECT_EQ(taken->helpFile, u"help");
  EXPECT_FALSE(TakeErrorInformation());
}

}  // namespace
}  // namespace kq::platform
