#pragma once

#include <string>

#include <gtest/gtest.h>

#include "hoskel.h"
#include "support/Engine.h"
#include "support/TempFolder.h"
#include "system/Connections.h"

namespace kq::test {

// A machine of its own, so that the tests of one run don't meet.
struct ScratchMachine {
  ScratchMachine() { EnterScratchMachine(folder.native()); }
  TempFolder folder;
};

// On a machine of its own, a running engine that serves the process "plant" with the variable
// "level", which has no value.
class SystemTest : public testing::Test {
 protected:
  static constexpr const char* kLevel = R"(\\.\plant\level)";

  SystemTest() {
    Must(QRBNewProcess("plant"));
    newVariable("level");
    Must(QRBStartProcess("plant"));
  }
  ~SystemTest() override { QRBFinish(); }

  // Adds a variable to "plant" and gives its URL.
  static std::string newVariable(const std::string& name) {
    Must(QRBNewVariable("plant", name.c_str()));
    return R"(\\.\plant\)" + name;
  }

  ScratchMachine machine_;
  Engine engine_;
};

}  // namespace kq::test
