/*
 * Steps one counter through 1, 2, 7 and 0 to check what each operation returns.
 */
#include "kq/vel/osdep/AtomicCounter.h"

#include <gtest/gtest.h>

namespace kq::vel::osdep {
namespace {

TEST(AtomicCounter, CountsReturnTheNewValueAndExchangesTheOld) {
  AtomicCounter counter(1);
  EXPECT_EQ(counter.increment(), 2u);
  EXPECT_EQ(counter.compareExchange(1, 7), 2u);
  EXPECT_EQ(counter.compareExchange(2, 7), 2u);
  EXPECT_EQ(counter.exchange(0), 7u);
  // Decrementing zero wraps round.
  EXPECT_EQ(counter.decrement(), UINT32_MAX);
  // The order is signed: the same bits count as -1.
  EXPECT_TRUE(counter == UINT32_MAX && counter >= -1 && !(counter > 0));
}

}  // namespace
}  // namespace kq::vel::osdep
