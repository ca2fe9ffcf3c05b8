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

int Subscribe(const test::Arguments& arguments) {
  const std::string& url = arguments.at(0);
  const uint64_t count = std::stoull(arguments.at(1));
  Tally tally;
  QRBConnection subscriber = nullptr;
  Must(QRBCreateSubscriber(url.c_str(), TakeDouble, nullptr, &tally, kTimeout, nullptr,
                           &subscriber));
  test::Say("ready");
  const bool whole = tally.arrivals.waitFor(count) && !tally.broken;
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
  const double seconds = SecondsFor([&] {
    for (uint64_t sent = 1; sent <= values; ++sent) {
      Must(QRBSetScalarDataValue(value, QRBTypeDouble, static_cast<double>(sent)));
      Must(QRBPutDataInBuffer(writer, value, kTimeout));
    }
    Must(QRBFlushAllConnections(kTimeout));
    for (auto& process : processes)
      if (process.readLine() != "done") throw std::runtime_error("a subscriber lost values");
  });
  QRBDisposeData(value);
  QRBDispose(writer);
  return static_cast<double>(values) * subscribers / seconds;
}

}  // namespace kq::bench
