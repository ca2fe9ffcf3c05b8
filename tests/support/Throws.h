#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace kq::test {

// Whether `action` throws an E from the given site:
//   EXPECT_TRUE(ThrowsAt<OutOfRange>("SafeInteger", 122, [&] { sum += 1; }));
template <class E, class Action>
testing::AssertionResult ThrowsAt(std::string_view file, uint32_t line, Action action) {
  try {
    action();
  } catch (const E& error) {
    const char* actual = error.file() ? error.file() : "";
    if (actual == file && error.line() == line) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "thrown at " << actual << ':' << error.line();
  } catch (const std::exception& other) {
    return testing::AssertionFailure() << "threw another exception: " << other.what();
  }
  return testing::AssertionFailure() << "threw nothing";
}

// The message of the E that `action` throws.
template <class E, class Action>
std::string MessageOf(Action action) {
  try {
    action();
  } catch (const E& error) {
    return error.what();
  }
  return "nothing was thrown";
}

}  // namespace kq::test
