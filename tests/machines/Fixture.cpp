/*
 * Links two processes: the test's own, which builds the machines, and a second run of the same
 * program on north, which executes the body. SetUp and runOnNorth do the work in the first; in the
 * second, gOnNorth turns SetUp into nothing and lets onNorth call the body. The body sends a
 * request as a marked line and waits, and runOnNorth serves it and writes one line back. Child
 * roles do the small jobs on a machine and report failure by exit status 1.
 */
#include "machines/Fixture.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "hoskel.h"
#include "machines/HostAccess.h"
#include "support/System.h"
#include "support/TempFolder.h"
#include "system/Connections.h"

namespace kq::test {
namespace {

// Begins the lines in which a body asks for something; the answer is kDone or what went wrong.
constexpr std::string_view kRequest = "machines, please: ";
constexpr const char* kDone = "done";

// False in the test's own process; the OnNorth role sets it before any test starts, and it stays
// set.
bool gOnNorth = false;

// Sets up "plant" as every machine has it.
const ChildRole kPlant("Plant", [](const Arguments& arguments) {
  try {
    Must(QRBNewProcess("plant"));
    Must(QRBNewVariable("plant", "level"));
    // Set before the process starts, so level has its number from the beginning.
    Must(QRBSetVariableAttribute("plant", "level", QRBVariableInitialValue,
                                 Number(std::stod(arguments.at(0))).get()));
    Must(QRBStartProcess("plant"));
    QRBFinish();
    return 0;
  } catch (const std::exception& error) {
    // Machine::run puts this line into the exception that it throws for the nonzero status.
    Say(error.what());
    return 1;
  }
});

const ChildRole kWriteLevel("WriteLevel", [](const Arguments& arguments) {
  try {
    // Writes to the variable of the machine it runs on, so on south it works even while the cable
    // is cut.
    Write(Writer(kHere), std::stod(arguments.at(0)));
    QRBFinish();
    return 0;
  } catch (const std::exception& error) {
    Say(error.what());
    return 1;
  }
});

// Runs the one test that the first argument names, with the second as its home.
const ChildRole kOnNorth("OnNorth", [](const Arguments& arguments) {
  gOnNorth = true;
  SetEnvironment("HOSKEL_HOME", arguments.at(1));
  std::string program = ThisProgram().string();
  std::string filter = "--gtest_filter=" + arguments.at(0);
  int count = 2;
  // GoogleTest takes changeable, null-terminated arguments; both strings must stay alive while it
  // reads them.
  char* words[] = {program.data(), filter.data(), nullptr};
  testing::InitGoogleTest(&count, words);
  return RUN_ALL_TESTS();
});

void Ask(const std::string& request) {
  Say(std::string(kRequest) + request);
  const std::optional<std::string> answer = Listen();
  // An absent answer also differs from kDone, so a vanished test process ends the body with an
  // exception instead of leaving it waiting.
  if (answer != kDone)
    throw std::runtime_error(request + ": " + answer.value_or("the test's process went"));
}

std::string Text(double number) {
  std::ostringstream text;
  // 17 digits bring every double back unchanged through stod, while 1.5 still reads "1.5".
  text.precision(17);
  text << number;
  return text.str();
}

}  // namespace

int Rounds() {
  const char* setting = std::getenv("HOSKEL_MACHINES_ROUNDS");
  // atoi makes 0 of text that isn't a number, and max turns that, like a negative count, into one
  // round.
  return setting ? std::max(1, std::atoi(setting)) : 1;
}

void AcrossMachines::SetUp() {
  // The machines exist already when the body's process gets here; it must not build a second pair.
  if (IsOnNorth()) return;
  if (const std::optional<std::string> reason = TwoMachines::Unavailable())
    GTEST_SKIP() << reason.value();
  machines_.emplace();
  // Both engines are listening once the constructor returns, and run waits for the role, so
  // "plant" is ready before a body starts.
  machines_->north().run(kPlant, {Text(kNorthLevel)});
  machines_->south().run(kPlant, {Text(kSouthLevel)});
}

void AcrossMachines::SetCable(const std::string& machine, bool connected) {
  Ask("cable " + machine + (connected ? " up" : " down"));
}

void AcrossMachines::WriteOnSouth(double level) { Ask("write " + Text(level)); }

void AcrossMachines::DenyOnSouth(const std::string& host) { Ask("deny " + host); }

bool AcrossMachines::IsOnNorth() { return gOnNorth; }

void AcrossMachines::runOnNorth() {
  const Machine& north = machines_->north();
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  // The full name, such as "AcrossMachines.AnAddressWithoutARouteIsUnreachable", makes the filter
  // pick this one test.
  const Arguments arguments{std::string(test.test_suite_name()) + '.' + test.name(),
                            north.home.string()};

  // Declared before the body, so the folder is removed after the child object has gone.
  std::optional<TempFolder> winePrefix;
  std::optional<ChildProcess> body;
  if (const char* windowsProgram = std::getenv("HOSKEL_MACHINES_WINE_CLIENT")) {
    // The prefix's wineserver, which holds the sockets, starts on north too.
    winePrefix.emplace();
    // The leading NAME=value words are for env, which sets them and then runs wine. The role's
    // option is added by hand because the program is not this one.
    Arguments command{"WINEPREFIX=" + winePrefix->native().string(),
                      "WINEDEBUG=-all",
                      "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=",
                      "wine",
                      windowsProgram,
                      kOnNorth.option()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    body.emplace(kIp, north.command("env", command));
  } else {
    body.emplace(kIp, north.command(kOnNorth, arguments));
  }

  // Runs until the child's output ends. Lines without the request mark are the child's own test
  // output and are passed on.
  while (const std::optional<std::string> line = body->readLine()) {
    if (!line->starts_with(kRequest)) {
      std::cout << "north: " << *line << '\n';
      continue;
    }
    try {
      serve(line->substr(kRequest.size()));
      body->writeLine(kDone);
    } catch (const std::exception& error) {
      // The answer is one line.
      std::string answer = error.what();
      // A second line would be taken for the answer to the next request.
      std::replace(answer.begin(), answer.end(), '\n', ' ');
      body->writeLine(answer);
    }
  }
  // RUN_ALL_TESTS returns nonzero when an expectation failed on north, and this carries the
  // failure over to the test here.
  EXPECT_EQ(body->wait(), 0) << "the test's body, on north";
  // The server is ended while its prefix folder still exists.
  if (winePrefix) {
    ChildProcess(kIp, north.command("env", {"WINEPREFIX=" + winePrefix->native().string(),
                                            "wineserver", "--kill"}))
        .wait();
  }
}

void AcrossMachines::serve(const std::string& request) const {
  std::istringstream words(request);
  std::string action;
  std::string argument;
  words >> action >> argument;
  if (action == "cable") {
    const Machine& end = argument == "north" ? machines_->north() : machines_->south();
    // For "cable south down" the argument was the machine; the variable now takes the third word,
    // "down", which ip understands as it stands.
    words >> argument;
    RunCommand(kIp, {"-n", end.space, "link", "set", "dev", kCable, argument});
  } else if (action == "write") {
    machines_->south().run(kWriteLevel, {argument});
  } else if (action == "deny") {
    machines_->south().run(kDenyHost, {"plant", argument});
  } else {
    throw std::invalid_argument("nobody knows how to " + request);
  }
}

}  // namespace kq::test
