#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "machines/Machines.h"

namespace kq::test {

// Each machine has the started process "plant" with the variable "level", which starts at these.
inline constexpr double kNorthLevel = 3;
inline constexpr double kSouthLevel = 7;

inline constexpr const char* kHere = R"(\\.\plant\level)";
inline constexpr const char* kThereByName = R"(\\south\plant\level)";
inline constexpr const char* kThereByAddress = R"(\\10.77.0.2\plant\level)";
inline constexpr const char* kThereMachines[] = {R"(\\south)", R"(\\10.77.0.2)"};

// Once, unless HOSKEL_MACHINES_ROUNDS asks for more in a long run.
int Rounds();

// Tests whose bodies run on north, in a process of their own in north's home, against south. A body
// asks the test's own process, which alone reaches into both machines, for what it can't do there.
// With HOSKEL_MACHINES_WINE_CLIENT naming the Windows build of this program, bodies run in it under
// Wine.
class AcrossMachines : public testing::Test {
 protected:
  void SetUp() override;

  template <class Body>
  void onNorth(Body body) {
    if (IsOnNorth()) return body();
    runOnNorth();
  }

  // For a body on north. The cable is plugged in or out at the end of the machine so named.
  static void SetCable(const std::string& machine, bool connected);
  static void WriteOnSouth(double level);
  static void DenyOnSouth(const std::string& host);

 private:
  static bool IsOnNorth();
  void runOnNorth();
  // Does what a body asked for, and throws if that fails.
  void serve(const std::string& request) const;

  std::optional<TwoMachines> machines_;
};

}  // namespace kq::test
