/*
 * Tests the client functions on north against an engine on south, with a cable between them that
 * can be cut. Each body is handed to onNorth and runs in a separate process there, while the
 * test's own process keeps the machines and carries out requests such as SetCable. Recorders
 * collect values, qualities and statuses in order, so the expectations must take them in the order
 * in which they arrive. Both machines have the same variable with different numbers, which shows
 * which one answered.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hoskel.h"
#include "machines/Fixture.h"
#include "system/Connections.h"

namespace kq::test {
namespace {

// Long enough to see that a connection doesn't come.
constexpr int32_t kShortWait = 500;

// What a listing holds: each item's name and type, and the number that it holds.
std::vector<std::string> Listing(const char* path) {
  const Browser browser = Make<Browser>(QRBCreateBrowser);
  Must(QRBBrowse(browser.get(), path));
  std::vector<std::string> items;
  char* name = nullptr;
  uint32_t leaf = 0;
  QRBItemType type = 0;
  QRBData value = nullptr;
  // The loop ends at any result but a found item, so a listing that is refused here comes back
  // empty instead of throwing.
  while (QRBBrowseNextItem(browser.get(), &name, &leaf, &type, &value) == QRBItemFound) {
    const Data data(value);
    const std::optional<double> number = data ? NumberOf(data.get()) : std::nullopt;
    // An example is "level:7 = 7.000000": the first 7 is the type, the second the value with the
    // six decimals of to_string.
    items.push_back(std::string(name) + ':' + std::to_string(type) +
                    (number ? " = " + std::to_string(*number) : ""));
    QRBFreeMemory(name);
  }
  return items;
}

TEST_F(AcrossMachines, ReadWriteAndSubscribeReachTheOtherMachineByNameAndByAddress) {
  // The body runs in another process than the one that built the machines, so it can't rely on
  // variables of the test around it.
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
      // Writes 8 by name and then 9 by address; both subscribers must see each of them, whichever
      // way it was written.
      Write(Writer(url), ++level);
      EXPECT_EQ(byName.nextNumber(), level);
      EXPECT_EQ(byAddress.nextNumber(), level);
      EXPECT_EQ(NumberOf(Read(Reader(url)).get()), level);
    }
    // North's own variable still holds 3, so the writes went to south and not to the variable of
    // the same name here.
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
    // Counts one entry instead of comparing the whole list, which may hold other machines.
    EXPECT_EQ(std::count(machines.begin(), machines.end(), "south:1"), 1);
  });
}

TEST_F(AcrossMachines, ADeniedHostLosesItsConnectionsAndGetsNoOthers) {
  onNorth([] {
    Recorder recorder;
    const Connection subscriber = Subscriber(kThereByName, &recorder);
    EXPECT_EQ(recorder.nextNumber(), kSouthLevel);

    // Returns when the denial is in place on south. The host is named as south's hosts file knows
    // north.
    DenyOnSouth("north");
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
    // This write is made on south itself and must still succeed; if it fails, the request throws
    // here.
    WriteOnSouth(kSouthLevel + 1);
  });
}

TEST_F(AcrossMachines, AnAddressWithoutARouteIsUnreachable) {
  onNorth([] {
    // North knows no way beyond its own cable's network.
    QRBConnection reader = nullptr;
    EXPECT_EQ(QRBCreateReader(R"(\\10.99.0.1\plant\level)", nullptr, nullptr, kPatience, nullptr,
                              &reader),
              QRBErrorServerUnreachable);
  });
}

TEST_F(AcrossMachines, ACutLinkLosesTheConnectionAndItsRestorationBringsTheCurrentValue) {
  onNorth([] {
    Recorder recorder;
    Recorder writerRecorder;
    const Connection subscriber = Subscriber(kThereByName, &recorder);
    const Connection writer = Writer(kThereByAddress, &writerRecorder);
    EXPECT_EQ(recorder.nextNumber(), kSouthLevel);

    // Cut at the far end, the cable leaves north nothing but silence; cut at north's end, north's
    // system knows at once.
    for (int round = 1; round <= Rounds(); ++round) {
      // Odd rounds cut at south, even ones at north. A single round, the default, therefore covers
      // south's end alone.
      const std::string end = round % 2 == 1 ? "south" : "north";
      SCOPED_TRACE("round " + std::to_string(round) + ", cut at " + end);
      Write(writer, round);
      // Also takes this value out of the recorder, so that the next number it yields belongs to
      // the time after the cut.
      EXPECT_EQ(recorder.nextNumber(), round);

      SetCable(end, false);
      EXPECT_EQ(recorder.statuses.next(), Lost(QRBErrorDisconnected));
      EXPECT_EQ(recorder.nextQuality(), QRBQualityDisconnected);
      EXPECT_EQ(StatusOf(subscriber), QRBStatusDisconnected);
      // A write that went out just before may yet arrive; one after the loss fails without waiting,
      // and never arrives. The reason depends on how far redialling has got.
      EXPECT_EQ(writerRecorder.statuses.next(), Lost(QRBErrorDisconnected));
      // The -1 is a marker: if it ever arrived, a later nextNumber would yield it in place of the
      // expected value.
      const QRBError lost = QRBWrite(writer.get(), Number(-1).get(), kShortWait);
      EXPECT_LT(lost, 0);
      EXPECT_NE(lost, QRBErrorTimedOut);
      QRBConnection reader = nullptr;
      EXPECT_LT(QRBCreateReader(kThereByName, nullptr, nullptr, kShortWait, nullptr, &reader), 0);

      // In round 1 this is 1.5, which differs from the value before the cut, from the marker and
      // from the next round's value.
      const double meanwhile = round + 0.5;
      WriteOnSouth(meanwhile);
      SetCable(end, true);
      EXPECT_EQ(recorder.statuses.next(), kConnected);
      EXPECT_EQ(writerRecorder.statuses.next(), kConnected);
      EXPECT_EQ(recorder.nextNumber(), meanwhile);
      // A new connection must work as well, not just the two that were restored.
      EXPECT_EQ(NumberOf(Read(Reader(kThereByName)).get()), meanwhile);
    }
  });
}

}  // namespace
}  // namespace kq::test
