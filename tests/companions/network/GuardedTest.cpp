/*
 * Checks that GuardedHResult hands on its body's result and turns what the body throws into one,
 * with a lack of memory told apart from the rest.
 */
#include "network/Guarded.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace kq::net {
namespace {

// Not derived from std::exception, so a handler for that type alone would miss it.
struct NoStandardException {};

TEST(GuardedHResult, GivesTheResultOfTheBodyOrOfWhateverItThrows) {
  EXPECT_EQ(GuardedHResult([] { return hresult::kFalse; }), hresult::kFalse);
  EXPECT_EQ(GuardedHResult([]() -> HResult { throw std::bad_alloc(); }), hresult::kOutOfMemory);
  EXPECT_EQ(GuardedHResult([]() -> HResult { throw std::runtime_error("a failure"); }),
            hresult::kUnexpected);
  EXPECT_EQ(GuardedHResult([]() -> HResult { throw NoStandardException(); }), hresult::kUnexpected);
  EXPECT_EQ(GuardedHResult([]() -> HResult { throw 6345; }), hresult::kUnexpected);
}

}  // namespace
}  // namespace kq::net
