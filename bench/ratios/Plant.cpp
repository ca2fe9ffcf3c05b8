#include "Plant.h"

#include <stdexcept>
#include <vector>

#include "Timing.h"
#include "Workload.h"

namespace kq::bench {
namespace {

// Room in a buffered writer for more than the values that may be on their way.
constexpr int32_t kStreamBuffer = 100'000;
// How many puts go by between two looks at what has arrived.
constexpr uint64_t kStreamLook = 1024;
constexpr int32_t kArrayBuffer = 2 * kArrayWindow;

QRBConnection Subscriber(const std::string& url, QRBDataCallback onData, void* context) {
  QRBConnection connection = nullptr;
  Must(QRBCreateSubscriber(url.c_str(), onData, nullptr, context, kTimeout, nullptr, &connection));
  return connection;
}

QRBConnection BufferedWriter(const std::string& url, int32_t size) {
  QRBConnection connection = nullptr;
  Must(QRBCreateBufferedWriter(url.c_str(), nullptr, nullptr, nullptr, size, kTimeout, nullptr,
                               &connection));
  return connection;
}

}  // namespace

std::string Plant::newVariable(const char* name) {
  Must(QRBNewVariable(kProcess, name));
  return std::string(R"(\\localhost\)") + kProcess + '\\' + name;
}

Plant::Plant() {
  Must(QRBNewProcess(kProcess));
  const std::string doubleUrl = newVariable("double");
  const std::string arrayUrl = newVariable("array");
  Must(QRBStartProcess(kProcess));
  Must(QRBCreateScalarDataValue(&value_, QRBTypeDouble, 0.0));
  doubleSubscriber_ = Subscriber(doubleUrl, TakeDouble, &doubles_);
  Must(QRBCreateWriter(doubleUrl.c_str(), nullptr, nullptr, kTimeout, nullptr, &doubleWriter_));
  doubleStream_ = BufferedWriter(doubleUrl, kStreamBuffer);
  arraySubscriber_ = Subscriber(arrayUrl, TakeArray, &arrays_);
  arrayStream_ = BufferedWriter(arrayUrl, kArrayBuffer);
}

Plant::~Plant() {
  for (QRBConnection connection :
       {doubleSubscriber_, doubleWriter_, doubleStream_, arraySubscriber_, arrayStream_})
    QRBDispose(connection);
  QRBDisposeData(value_);
}

void Plant::await(Tally& tally, uint64_t count) {
  if (!tally.arrivals.waitFor(count)) throw std::runtime_error("values were lost");
  if (tally.broken) throw std::runtime_error("values came out of order, or broken");
}

double Plant::medianMicroseconds() {
  std::vector<double> micros;
  for (int ping = 0; ping < kPings; ++ping) {
    micros.push_back(MicrosecondsFor([&] {
      Must(QRBSetScalarDataValue(value_, QRBTypeDouble, ++sent_));
      Must(QRBWrite(doubleWriter_, value_, QRBDoNotWait));
      await(doubles_, static_cast<uint64_t>(sent_));
    }));
  }
  return Median(micros);
}

void Plant::roundTrip() {
  Must(QRBSetScalarDataValue(value_, QRBTypeDouble, ++sent_));
  Must(QRBWrite(doubleWriter_, value_, kTimeout));
  await(doubles_, static_cast<uint64_t>(sent_));
}

void Plant::putDouble(double value) {
  Must(QRBSetScalarDataValue(value_, QRBTypeDouble, value));
  Must(QRBPutDataInBuffer(doubleStream_, value_, kTimeout));
}

double Plant::doublesPerSecond() {
  const double first = sent_;
  const double seconds = SecondsFor([&] {
    while (sent_ < first + kStreamValues) {
      putDouble(++sent_);
      // The count is read only now and then: read at every put, its cache line would go back and
      // forth between the writer and the callback for each value, at a cost that depends on
      // where the system has put the two threads.
      if (static_cast<uint64_t>(sent_) % kStreamLook != 0) continue;
      const auto inFlight = static_cast<uint64_t>(sent_) - doubles_.arrivals.count();
      // A buffered writer sends by itself, so there is nothing to flush on the way.
      if (inFlight >= kStreamWindow)
        await(doubles_, static_cast<uint64_t>(sent_) - kStreamWindow / 2);
    }
    Must(QRBFlushAllConnections(kTimeout));
    await(doubles_, static_cast<uint64_t>(sent_));
  });
  return static_cast<double>(kStreamValues) / seconds;
}

double Plant::bytesPerSecond() {
  const std::vector<double> elements(kArrayElements, 0.5);
  const uint64_t size = kArrayElements;
  QRBData array = nullptr;
  Must(QRBCreateArrayDataValue(&array, QRBTypeDouble, elements.data(), 1, &size));
  const uint64_t first = arrays_.arrivals.count();
  const double seconds = SecondsFor([&] {
    for (uint64_t sent = 1; sent <= kArrays; ++sent) {
      Must(QRBPutDataInBuffer(arrayStream_, array, kTimeout));
      if (sent >= kArrayWindow) await(arrays_, first + sent - kArrayWindow / 2);
    }
    await(arrays_, first + kArrays);
  });
  QRBDisposeData(array);
  return static_cast<double>(kArrays * kArrayBytes) / seconds;
}

}  // namespace kq::bench
