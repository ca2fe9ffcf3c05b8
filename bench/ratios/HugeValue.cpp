#include "HugeValue.h"

#include <algorithm>
#include <atomic>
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

#include "Footprint.h"
#include "Plant.h"
#include "Timing.h"
#include "Workload.h"
#include "network/wire/Codec.h"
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

  HugeValueFigures figures;
  figures.valueBytes = wire::kMaxValueSize;
  {
    const std::vector<uint8_t> raw = test::HugeRawBytes();
    // The peak so far may lie above what the engine holds now, and would hide part of the rise.
    ResetPeakResidentBytes(engine);
    figures.bytesBefore = std::max(ResidentBytes(engine), PeakResidentBytes(engine));
    const RoundTrips trips = RoundTripsDuring(writer, [&] {
      Expect(test::WriteByHand(port, hugeUrl, raw), wire::Fault::None, "raw bytes");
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
  figures.statuses = statuses;
  return figures;
}

}  // namespace kq::bench
