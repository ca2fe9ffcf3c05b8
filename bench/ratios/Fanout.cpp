#include "Fanout.h"

#include <list>
#include <stdexcept>

#include "Plant.h"
#include "Tally.h"
#include "Timing.h"
#include "Workload.h"
#include "hoskel.h"

namespace kq::bench {
namespace {

constexpr int32_t kBuffer = 100'000;
// A subscriber says how far it has come at every step, and the writer keeps at most a window ahead
// of the slowest. Without that a subscriber that fell behind by more than the engine holds for it
// would lose values, as it must; a window's Updates take a few MB in the engine, well within that.
constexpr uint64_t kStep = 25'000;
constexpr uint64_t kWindow = 4 * kStep;

std::string Progress(uint64_t count) { return "at " + std::to_string(count); }

int Subscribe(const test::Arguments& arguments) {
  const std::string& url = arguments.at(0);
  const uint64_t count = std::stoull(arguments.at(1));
  Tally tally;
  QRBConnection subscriber = nullptr;
  Must(QRBCreateSubscriber(url.c_str(), TakeDouble, nullptr, &tally, kTimeout, nullptr,
                           &subscriber));
  test::Say("ready");
  bool whole = true;
  for (uint64_t step = kStep; whole && step <= count; step += kStep) {
    whole = tally.arrivals.waitFor(step) && !tally.broken;
    if (whole) test::Say(Progress(step));
  }
  whole = whole && tally.arrivals.waitFor(count) && !tally.broken;
  test::Say(whole ? "done" : "lost values");
  QRBDispose(subscriber);
  QRBFinish();
  return whole ? 0 : 1;
}

}  // namespace

const test::ChildRole kSubscriberProcess("Subscriber", Subscribe);

double DeliveriesPerSecond(const std::string& url, int subscribers, uint64_t values) {
  std::list<test::ChildProcess> processes;
  for (int started = 0; started < subscribers; ++started)
    processes.emplace_back(kSubscriberProcess, test::Arguments{url, std::to_string(values)});
  for (auto& process : processes)
    if (process.readLine() != "ready") throw std::runtime_error("a subscriber didn't start");

  QRBConnection writer = nullptr;
  Must(QRBCreateBufferedWriter(url.c_str(), nullptr, nullptr, nullptr, kBuffer, kTimeout, nullptr,
                               &writer));
  QRBData value = nullptr;
  Must(QRBCreateScalarDataValue(&value, QRBTypeDouble, 0.0));
  const auto expect = [](test::ChildProcess& process, const std::string& line) {
    if (process.readLine() != line) throw std::runtime_error("a subscriber lost values");
  };
  const double seconds = SecondsFor([&] {
    uint64_t reached = 0;  // by every subscriber
    for (uint64_t sent = 1; sent <= values; ++sent) {
      Must(QRBSetScalarDataValue(value, QRBTypeDouble, static_cast<double>(sent)));
      Must(QRBPutDataInBuffer(writer, value, kTimeout));
      if (sent - reached < kWindow) continue;
      reached += kStep;
      for (auto& process : processes) expect(process, Progress(reached));
    }
    Must(QRBFlushAllConnections(kTimeout));
    for (auto& process : processes) {
      for (uint64_t step = reached + kStep; step <= values; step += kStep)
        expect(process, Progress(step));
      expect(process, "done");
    }
  });
  QRBDisposeData(value);
  QRBDispose(writer);
  return static_cast<double>(values) * subscribers / seconds;
}

}  // namespace kq::bench
