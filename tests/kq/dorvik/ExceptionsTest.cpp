/*
 * Pins the exact messages of two exceptions, and the error code of one.
 */
#include "kq/dorvik/Exceptions.h"

#include <gtest/gtest.h>

namespace kq::dorvik {
namespace {

TEST(BadAttribute, NamesThePathToTheValue) {
  const BadAttribute error({u"a", u"b"}, u"x");
  EXPECT_STREQ(error.what(), "Invalid attributes were supplied to a Monad or Monad class: a.b:  x");
  EXPECT_EQ(error.errorCode(), 0x435U);
  // An empty path leaves nothing between the two colons.
  EXPECT_STREQ(BadAttribute({}, u"x").what(),
               "Invalid attributes were supplied to a Monad or Monad class: :  x");
}

TEST(QCSMonadClassNotFound, NamesTheClass) {
  EXPECT_STREQ(config::qcs::QCSMonadClassNotFound(u"Pump").what(),
               "Not Found: QCS monad class: Pump");
}

}  // namespace
}  // namespace kq::dorvik
