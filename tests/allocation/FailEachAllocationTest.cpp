#include "support/allocation/FailEachAllocation.h"

#include <memory>
#include <new>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kq/vel/DLLAlloc.h"
#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::test {
namespace {

template <class Body>
int32_t ResultOf(Body body) {
  try {
    body();
    return 0;
  } catch (const std::bad_alloc&) {
    return -6394;
  }
}

TEST(FailEachAllocation, ReachesBothAllocatorsInAnotherModule) {
  const vel::FlexData number(1.5);
  int failures = 0;
  // RODEZUV copies the buffer into task memory, and makes the guts with operator new.
  FailEachAllocation({.call = [&] { return ResultOf([&] { const VarData copy(number); }); },
                      .afterFailure = [&] { ++failures; }});
  EXPECT_EQ(failures, 2 * 2);
}

TEST(FailEachAllocation, ReportsALeak) {
  std::vector<std::unique_ptr<void, decltype(&vel::DLLFree)>> kept;
  kept.reserve(10);
  const auto keep = [&] { kept.emplace_back(vel::DLLAlloc(8), &vel::DLLFree); };
  EXPECT_NONFATAL_FAILURE(FailEachAllocation({.call = [&] { return ResultOf(keep); }}),
                          "1 blocks leaked");
}

}  // namespace
}  // namespace kq::test
