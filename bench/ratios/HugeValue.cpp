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
#include "support/WirePeer.h"

namespace kq::bench {
namespace {

// Type words of the compact form.
constexpr uint32_t kRawBytes = 0x1009;
constexpr uint32_t kVector = 0x3007;
constexpr uint32_t kDictionary = 0x100C;
// A type word and a length or count.
constexpr uint32_t kHeadBytes = 2 * sizeof(uint32_t);
constexpr wire::ItemId kItem = 1;

// Raw bytes that fill the largest message.
std::vector<uint8_t> RawBytes() {
  std::vector<uint8_t> value(wire::kMaxValueSize);
  const uint32_t head[] = {kRawBytes, wire::kMaxValueSize - kHeadBytes};
  std::memcpy(value.data(), head, sizeof head);
  return value;
}

// A Vector of empty Dictionaries that fills the largest message: eight bytes each, and each many
// times that once decoded.
std::vector<uint8_t> EmptyDictionaries() {
  const uint32_t count = (wire::kMaxValueSize - kHeadBytes) / kHeadBytes;
  std::vector<uint8_t> value(kHeadBytes + size_t{count} * kHeadBytes);
  const uint32_t head[] = {kVector, count};
  std::memcpy(value.data(), head, sizeof head);
  const uint32_t dictionary[] = {kDictionary, 0};
  for (size_t at = kHeadBytes; at < value.size(); at += kHeadBytes)
    std::memcpy(&value[at], dictionary, sizeof dictionary);
  return value;
}

// Writes `value` to `url` as a peer of its own, in two pieces so that it is never copied, and gives
// the engine's outcome.
wire::Fault WriteByHand(uint16_t port, const std::string& url, std::span<const uint8_t> value) {
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  socket.connect({asio::ip::address_v4::loopback(), port});
  test::WirePeer peer(std::move(socket));
  const std::u16string wideUrl(url.begin(), url.end());
  const wire::Write head{kItem, {}};
  std::vector<uint8_t> headBytes(wire::EncodedSize(head));
  wire::Encode(head, headBytes, static_cast<uint32_t>(value.size()));
  if (!peer.send(wire::Hello()) ||
      !peer.send(wire::Open{kItem, true, false, 0, vel::WideString(wideUrl.c_str())}) ||
      !peer.sendBytes(headBytes) || !peer.sendBytes(value))
    throw std::runtime_error("the engine didn't take a huge value");
  for (;;) {
    const std::optional<wire::EngineMessage> message = peer.fromEngine();
    if (!message) throw std::runtime_error("a huge value had no outcome");
    if (const auto* done = std::get_if<wire::WritesDone>(&*message)) return done->fault;
  }
}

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
    const std::vector<uint8_t> raw = RawBytes();
    // The peak so far may lie above what the engine holds now, and would hide part of the rise.
    ResetPeakResidentBytes(engine);
    figures.bytesBefore = std::max(ResidentBytes(engine), PeakResidentBytes(engine));
    const RoundTrips trips = RoundTripsDuring(
        writer, [&] { Expect(WriteByHand(port, huge, raw), wire::Fault::None, "raw bytes"); });
    figures.peakBytes = PeakResidentBytes(engine);
    figures.acceptedRoundTrip = trips.longest;
    figures.acceptedRoundTrips = trips.count;
  }
  {
    const std::vector<uint8_t> dictionaries = EmptyDictionaries();
    const RoundTrips trips = RoundTripsDuring(writer, [&] {
      Expect(WriteByHand(port, huge, dictionaries), wire::Fault::InvalidValue,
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
