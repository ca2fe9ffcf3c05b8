#include "HugeValue.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <exception>
#include <latch>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Arrivals.h"
#include "Footprint.h"
#include "Plant.h"
#include "Timing.h"
#include "Workload.h"
#include "network/wire/Codec.h"
#include "support/ChildProcess.h"
#include "support/HugeValues.h"

namespace kq::bench {
namespace {

struct RoundTrips {
  double longest = 0;
  uint64_t count = 0;
};

// Round trips of `writer`, each waited for, back to back from before `action` until after it.
template <class Action>
RoundTrips RoundTripsDuring(QRBConnection writer, Action action) {
  RoundTrips trips;
  std::exception_ptr failure;
  std::latch started(1);
  {
    const std::jthread writing([&](const std::stop_token& stop) {
      QRBData value = nullptr;
      const QRBError created = QRBCreateScalarDataValue(&value, QRBTypeDouble, 0.0);
      started.count_down();
      try {
        Must(created);
        do {
          Must(QRBSetScalarDataValue(value, QRBTypeDouble, static_cast<double>(++trips.count)));
          QRBError result = QRBSuccess;
          const double seconds = SecondsFor([&] { result = QRBWrite(writer, value, kTimeout); });
          // A write that timed out took at least that long, which the figure is to show.
          if (result != QRBErrorTimedOut) Must(result);
          trips.longest = std::max(trips.longest, seconds);
        } while (!stop.stop_requested());
      } catch (...) {
        failure = std::current_exception();
      }
      QRBDisposeData(value);
    });
    started.wait();
    action();
  }
  if (failure) std::rethrow_exception(failure);
  return trips;
}

void CountStatus(QRBConnection, QRBConnectionStatus, QRBError, void* statuses) {
  ++*static_cast<std::atomic<uint64_t>*>(statuses);
}

void DropValue(QRBConnection, QRBData data, void*) { QRBDisposeData(data); }

// What a subscriber has had.
struct Receiver {
  static void onValue(QRBConnection, QRBData data, void* receiver) {
    QRBDisposeData(data);
    static_cast<Receiver*>(receiver)->values.add(1);
  }
  static void onStatus(QRBConnection, QRBConnectionStatus, QRBError, void* receiver) {
    ++static_cast<Receiver*>(receiver)->statuses;
  }

  Arrivals values;
  std::atomic<uint64_t> statuses{0};
};

// A subscriber of the variable that takes the huge value, so that the engine passes it on. It has
// a process of its own: on the connection of the client whose round trips are timed, the value
// would come before the answers, whatever the engine did. Says "ready" once it has the variable's
// first value, and then how many status callbacks it had once the next has come.
int SubscribeToHuge(const test::Arguments& arguments) {
  Receiver receiver;
  QRBConnection subscriber = nullptr;
  Must(QRBCreateSubscriber(arguments.at(0).c_str(), Receiver::onValue, Receiver::onStatus,
                           &receiver, kTimeout, nullptr, &subscriber));
  const bool ready = receiver.values.waitFor(1);
  test::Say(ready ? "ready" : "no value");
  const bool passedOn = ready && receiver.values.waitFor(2);
  test::Say(passedOn ? std::to_string(receiver.statuses.load()) : "not passed on");
  QRBDispose(subscriber);
  QRBFinish();
  return passedOn ? 0 : 1;
}

const test::ChildRole kHugeSubscriber("HugeSubscriber", SubscribeToHuge);

uint64_t StatusesOf(test::ChildProcess& receiver) {
  const std::optional<std::string> line = receiver.readLine();
  if (!line || line->empty() ||
      !std::ranges::all_of(*line, [](unsigned char c) { return std::isdigit(c) != 0; }))
    throw std::runtime_error("the huge value wasn't passed on");
  return std::stoull(*line);
}

void Expect(wire::Fault fault, wire::Fault expected, const char* value) {
  if (fault != expected)
    throw std::runtime_error(std::string("the engine gave fault ") +
                             std::to_string(static_cast<int>(fault)) + " for " + value);
}

}  // namespace

HugeValueFigures WriteHugeValues(uint16_t port, const std::string& engine) {
  const std::string huge = Plant::newVariable("huge");
  const vel::WideString hugeUrl(std::u16string(huge.begin(), huge.end()).c_str());
  const std::string other = Plant::newVariable("other");
  std::atomic<uint64_t> statuses{0};
  QRBConnection subscriber = nullptr;
  Must(QRBCreateSubscriber(other.c_str(), DropValue, CountStatus, &statuses, kTimeout, nullptr,
                           &subscriber));
  QRBConnection writer = nullptr;
  Must(QRBCreateWriter(other.c_str(), nullptr, nullptr, kTimeout, nullptr, &writer));

  // It has a value before it is subscribed to, so that the subscriber's first is known to come.
  QRBConnection hugeWriter = nullptr;
  Must(QRBCreateWriter(huge.c_str(), nullptr, nullptr, kTimeout, nullptr, &hugeWriter));
  QRBData one = nullptr;
  Must(QRBCreateScalarDataValue(&one, QRBTypeDouble, 1.0));
  Must(QRBWrite(hugeWriter, one, kTimeout));
  QRBDisposeData(one);
  QRBDispose(hugeWriter);
  test::ChildProcess receiver(kHugeSubscriber, test::Arguments{huge});
  if (receiver.readLine() != "ready") throw std::runtime_error("a subscriber had no value");
  uint64_t receiverStatuses = 0;

  HugeValueFigures figures;
  figures.valueBytes = wire::kMaxValueSize;
  {
    const std::vector<uint8_t> raw = test::HugeRawBytes();
    // The peak so far may lie above what the engine holds now, and would hide part of the rise.
    ResetPeakResidentBytes(engine);
    figures.bytesBefore = std::max(ResidentBytes(engine), PeakResidentBytes(engine));
    const RoundTrips trips = RoundTripsDuring(writer, [&] {
      Expect(test::WriteByHand(port, hugeUrl, raw), wire::Fault::None, "raw bytes");
      receiverStatuses = StatusesOf(receiver);
    });
    figures.peakBytes = PeakResidentBytes(engine);
    figures.acceptedRoundTrip = trips.longest;
    figures.acceptedRoundTrips = trips.count;
  }
  {
    const std::vector<uint8_t> dictionaries = test::HugeEmptyDictionaries();
    const RoundTrips trips = RoundTripsDuring(writer, [&] {
      Expect(test::WriteByHand(port, hugeUrl, dictionaries), wire::Fault::InvalidValue,
             "empty dictionaries");
    });
    figures.refusedRoundTrip = trips.longest;
    figures.refusedRoundTrips = trips.count;
  }
  QRBDispose(writer);
  QRBDispose(subscriber);
  figures.statuses = statuses + receiverStatuses;
  return figures;
}

}  // namespace kq::bench
