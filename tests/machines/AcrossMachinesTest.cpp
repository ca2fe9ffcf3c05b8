#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hoskel.h"
#include "machines/HostAccess.h"
#include "machines/Machines.h"
#include "support/System.h"
#include "system/Connections.h"

namespace kq::test {
namespace {

constexpr const char* kHere = R"(\\.\plant\level)";
constexpr const char* kThereByName = R"(\\south\plant\level)";
constexpr const char* kThereByAddress = R"(\\10.77.0.2\plant\level)";
constexpr const char* kThereMachines[] = {R"(\\south)", R"(\\10.77.0.2)"};

// The levels that the machines start with.
constexpr double kNorthLevel = 3;
constexpr double kSouthLevel = 7;

// How often the link is cut: once unless HOSKEL_MACHINES_ROUNDS says more, for a long run.
int Rounds() {
  const char* setting = std::getenv("HOSKEL_MACHINES_ROUNDS");
  return setting ? std::max(1, std::atoi(setting)) : 1;
}

// Gives the machine the started process "plant" with the variable "level", which starts at the
// argument.
const ChildRole kPlant("Plant", [](const Arguments& arguments) {
  try {
    Must(QRBNewProcess("plant"));
    Must(QRBNewVariable("plant", "level"));
    Must(QRBSetVariableAttribute("plant", "level", QRBVariableInitialValue,
                                 Number(std::stod(arguments.at(0))).get()));
    Must(QRBStartProcess("plant"));
    QRBFinish();
    return 0;
  } catch (const std::exception& error) {
    Say(error.what());
    return 1;
  }
});

// Writes the argument to the machine's own level.
const ChildRole kWriteLevel("WriteLevel", [](const Arguments& arguments) {
  try {
    Write(Writer(kHere), std::stod(arguments.at(0)));
    QRBFinish();
    return 0;
  } catch (const std::exception& error) {
    Say(error.what());
    return 1;
  }
});

// Set in the process that runs a test's body on north.
std::optional<Machine> gSouth;

// Runs the one test that the first argument names, on north, in north's home.
const ChildRole kOnNorth("OnNorth", [](const Arguments& arguments) {
  const Machine north = Machine::Described(arguments, 1);
  gSouth = Machine::Described(arguments, 5);
  SetEnvironment("HOSKEL_HOME", north.home.string());
  std::string program = ThisProgram().string();
  std::string filter = "--gtest_filter=" + arguments.at(0);
  int count = 2;
  char* words[] = {program.data(), filter.data(), nullptr};
  testing::InitGoogleTest(&count, words);
  return RUN_ALL_TESTS();
});

void SetCable(const char* state) { RunCommand(kIp, {"link", "set", "dev", kCable, state}); }

// What a listing holds: each item's name and type, and the number that it holds.
std::vector<std::string> Listing(const char* path) {
  const Browser browser = Make<Browser>(QRBCreateBrowser);
  Must(QRBBrowse(browser.get(), path));
  std::vector<std::string> items;
  char* name = nullptr;
  uint32_t leaf = 0;
  QRBItemType type = 0;
  QRBData value = nullptr;
  while (QRBBrowseNextItem(browser.get(), &name, &leaf, &type, &value) == QRBItemFound) {
    const Data data(value);
    const std::optional<double> number = data ? NumberOf(data.get()) : std::nullopt;
    items.push_back(std::string(name) + ':' + std::to_string(type) +
                    (number ? " = " + std::to_string(*number) : ""));
    QRBFreeMemory(name);
  }
  return items;
}

// Each test's body runs on north, which is where the library is at home, against south.
class AcrossMachines : public testing::Test {
 protected:
  void SetUp() override {
    if (gSouth) return;
    if (const std::optional<std::string> reason = TwoMachines::Unavailable())
      GTEST_SKIP() << reason.value();
    machines_.emplace();
    machines_->north().run(kPlant, {std::to_string(kNorthLevel)});
    machines_->south().run(kPlant, {std::to_string(kSouthLevel)});
  }

  // The other machine, as a body on north sees it.
  static const Machine& south() { return gSouth.value(); }

  template <class Body>
  void onNorth(Body body) {
    if (gSouth) return body();
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    Arguments arguments{std::string(test.test_suite_name()) + '.' + test.name()};
    for (const Machine* machine : {&machines_->north(), &machines_->south()}) {
      const Arguments described = machine->described();
      arguments.insert(arguments.end(), described.begin(), described.end());
    }
    ChildProcess child(kIp, machines_->north().command(kOnNorth, arguments));
    while (const std::optional<std::string> line = child.readLine())
      std::cout << "north: " << *line << '\n';
    EXPECT_EQ(child.wait(), 0) << "the test's body, on north";
  }

  std::optional<TwoMachines> machines_;
};

TEST_F(AcrossMachines, ReadWriteAndSubscribeReachTheOtherMachineByNameAndByAddress) {
  onNorth([] {
    Recorder byName;
    Recorder byAddress;
    const Connection subscribers[] = {Subscriber(kThereByName, &byName),
                                      Subscriber(kThereByAddress, &byAddress)};
    EXPECT_EQ(byName.nextNumber(), kSouthLevel);
    EXPECT_EQ(byAddress.nextNumber(), kSouthLevel);

    double level = kSouthLevel;
    for (const char* url : {kThereByName, kThereByAddress}) {
      SCOPED_TRACE(url);
      Write(Writer(url), ++level);
      EXPECT_EQ(byName.nextNumber(), level);
      EXPECT_EQ(byAddress.nextNumber(), level);
      EXPECT_EQ(NumberOf(Read(Reader(url)).get()), level);
    }
    EXPECT_EQ(NumberOf(Read(Reader(kHere)).get()), kNorthLevel);
  });
}

TEST_F(AcrossMachines, BrowsingListsTheOtherMachinesProcessesAndVariables) {
  onNorth([] {
    for (const char* machine : kThereMachines) {
      SCOPED_TRACE(machine);
      EXPECT_EQ(Listing(machine), std::vector<std::string>{"plant:2"});
      EXPECT_EQ(Listing((std::string(machine) + R"(\plant)").c_str()),
                std::vector<std::string>{"level:7 = " + std::to_string(kSouthLevel)});
    }
    Must(QRBRegisterMachine("south"));
    const std::vector<std::string> machines = Listing(nullptr);
    EXPECT_EQ(std::count(machines.begin(), machines.end(), "south:1"), 1);
  });
}

TEST_F(AcrossMachines, ADeniedHostLosesItsConnectionsAndGetsNoOthers) {
  onNorth([] {
    Recorder recorder;
    const Connection subscriber = Subscriber(kThereByName, &recorder);
    EXPECT_EQ(recorder.nextNumber(), kSouthLevel);

    south().run(kDenyHost, {"plant", "north"});
    EXPECT_EQ(recorder.statuses.next(), Lost(QRBErrorAccessDenied));
    EXPECT_EQ(recorder.nextQuality(), QRBQualityAccessDenied);
    for (const char* url : {kThereByName, kThereByAddress}) {
      QRBConnection reader = nullptr;
      EXPECT_EQ(QRBCreateReader(url, nullptr, nullptr, kPatience, nullptr, &reader),
                QRBErrorAccessDenied)
          << url;
    }
    for (const char* machine : kThereMachines) EXPECT_EQ(Listing(machine).size(), 0) << machine;

    // Only the one host is refused.
    EXPECT_EQ(NumberOf(Read(Reader(kHere)).get()), kNorthLevel);
    south().run(kWriteLevel, {"8"});
  });
}

TEST_F(AcrossMachines, ACutLinkLosesTheConnectionAndItsRestorationBringsTheCurrentValue) {
  onNorth([] {
    Recorder recorder;
    const Connection subscriber = Subscriber(kThereByName, &recorder);
    const Connection writer = Writer(kThereByAddress);
    EXPECT_EQ(recorder.nextNumber(), kSouthLevel);

    for (int round = 1; round <= Rounds(); ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      Write(writer, round);
      EXPECT_EQ(recorder.nextNumber(), round);

      SetCable("down");
      EXPECT_EQ(recorder.statuses.next(), Lost(QRBErrorDisconnected));
      EXPECT_EQ(recorder.nextQuality(), QRBQualityDisconnected);
      EXPECT_EQ(StatusOf(subscriber), QRBStatusDisconnected);
      EXPECT_NE(QRBWrite(writer.get(), Number(-1).get(), kPatience), QRBSuccess);

      const double meanwhile = round + 0.5;
      south().run(kWriteLevel, {std::to_string(meanwhile)});
      SetCable("up");
      EXPECT_EQ(recorder.statuses.next(), kConnected);
      EXPECT_EQ(recorder.nextNumber(), meanwhile);
      EXPECT_EQ(NumberOf(Read(Reader(kThereByName)).get()), meanwhile);
    }
  });
}

}  // namespace
}  // namespace kq::test
