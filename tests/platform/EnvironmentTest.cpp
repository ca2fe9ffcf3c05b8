#include "platform/Environment.h"

#include <gtest/gtest.h>

namespace kq::platform {
namespace {

TEST(Environment, TellsAnEmptyVariableFromAMissingOne) {
  constexpr const char* kName = "HOSKEL_TEST_VARIABLE";
  for (const std::string& value : {std::string(5000, 'x'), std::string("1"), std::string()}) {
    ASSERT_TRUE(SetEnvironmentValue(kName, value.c_str()));
    EXPECT_EQ(EnvironmentValue(kName), value);
  }
  ASSERT_TRUE(SetEnvironmentValue(kName, nullptr));
  EXPECT_EQ(EnvironmentValue(kName), std::nullopt);
}

}  // namespace
}  // namespace kq::platform
