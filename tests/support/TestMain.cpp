#include <optional>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/System.h"
#include "support/TempFolder.h"

namespace kq::test {
namespace {

// Gives each test a machine and settings of its own, so that a whole program runs as each of its
// tests does in a process of its own.
class ScratchMachines final : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& /*test*/) override {
    machine_.emplace();
    EnterScratchMachine(machine_->native());
  }

  void OnTestEnd(const testing::TestInfo& /*test*/) override {
    RestoreEnvironment();
    machine_.reset();
  }

 private:
  std::optional<TempFolder> machine_;
};

}  // namespace
}  // namespace kq::test

int main(int argc, char** argv) {
  using namespace kq::test;
  if (const ChildRole::Main role = argc > 1 ? ChildRole::find(argv[1]) : nullptr)
    return role(Arguments(argv + 2, argv + argc));

  testing::InitGoogleTest(&argc, argv);
  // What runs outside the tests, such as a suite's set-up, has a machine too.
  const TempFolder machine;
  EnterScratchMachine(machine.native());
  testing::UnitTest::GetInstance()->listeners().Append(new ScratchMachines);
  return RUN_ALL_TESTS();
}
