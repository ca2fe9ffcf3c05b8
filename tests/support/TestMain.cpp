#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/System.h"
#include "support/TempFolder.h"

int main(int argc, char** argv) {
  using namespace kq::test;
  if (const ChildRole::Main role = argc > 1 ? ChildRole::find(argv[1]) : nullptr)
    return role(Arguments(argv + 2, argv + argc));

  testing::InitGoogleTest(&argc, argv);
  const TempFolder machine;
  EnterScratchMachine(machine.native());
  return RUN_ALL_TESTS();
}
