#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/connections/QuarnEndPoint.h"
#include "hoskel.h"
#include "support/Wait.h"
#include "support/network/ScriptedNetwork.h"

namespace kq::test {

constexpr char kURL[] = R"(\\.\plant\level)";
constexpr int32_t kPatient = 60'000;

using Events = std::vector<std::string>;

// "5" for a value, "q64" for a quality other than good, "5q1" for both. Disposes of the data.
inline std::string Consume(QRBData data) {
  if (!data) return "none";
  std::string text;
  if (double value = 0; QRBGetScalarDataValue(data, QRBTypeDouble, &value) == QRBSuccess)
    text = std::to_string(static_cast<int>(value));
  if (QRBQuality quality = 0; QRBGetDataQuality(data, &quality) == QRBSuccess && quality != 0)
    text.append("q").append(std::to_string(quality));
  EXPECT_EQ(QRBDisposeData(data), QRBSuccess);
  return text;
}

template <class Call>
auto InBackground(Call call) {
  return std::async(std::launch::async, call);
}

enum Kind { Subscriber, BufferedSubscriber, Reader, AsyncReader, Writer, BufferedWriter };
constexpr Kind kAllKinds[] = {Subscriber, BufferedSubscriber, Reader, AsyncReader,
                              Writer,     BufferedWriter};

// A connection whose callbacks write down what they are told, and the script's side of its item.
class Connection {
 public:
  static constexpr int32_t kBufferSize = 3;

  Connection() = default;
  explicit Connection(Kind kind) { EXPECT_EQ(open(kind), QRBSuccess); }
  ~Connection() { QRBDispose(handle); }

  QRBError open(Kind kind, const char* url = kURL, int32_t timeout = kPatient) {
    const QRBError result = create(kind, url, timeout);
    item = ScriptedNetwork::instance().lastItem();
    return result;
  }

  // Those since the last call.
  Events events() {
    const std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }

  template <class T = uint32_t>
  T attribute(QRBConnectionAttribute number) const {
    T value{};
    EXPECT_EQ(QRBGetConnectionAttribute(handle, number, &value), QRBSuccess) << number;
    return value;
  }

  static void onAvailable(QRBConnection from, void* self) { record(from, self, "available"); }

  QRBConnection handle = nullptr;
  std::shared_ptr<ScriptedItem> item;
  std::function<void()> inCallback = [] {};

 private:
  QRBError create(Kind kind, const char* url, int32_t timeout) {
    switch (kind) {
      case Subscriber:
        return QRBCreateSubscriber(url, onData, onStatus, this, timeout, nullptr, &handle);
      case BufferedSubscriber:
        return QRBCreateBufferedSubscriber(url, onStatus, this, kBufferSize, timeout, nullptr,
                                           &handle);
      case Reader:
        return QRBCreateReader(url, onStatus, this, timeout, nullptr, &handle);
      case AsyncReader:
        return QRBCreateAsyncReader(url, onData, onStatus, this, timeout, nullptr, &handle);
      case Writer:
        return QRBCreateWriter(url, onStatus, this, timeout, nullptr, &handle);
      default:
        return QRBCreateBufferedWriter(url, onWritten, onStatus, this, kBufferSize, timeout,
                                       nullptr, &handle);
    }
  }

  static void record(QRBConnection from, void* context, std::string event) {
    auto& self = *static_cast<Connection*>(context);
    EXPECT_EQ(from, self.handle);
    {
      const std::lock_guard lock(self.mutex_);
      self.events_.push_back(std::move(event));
    }
    self.inCallback();
  }
  static void onData(QRBConnection from, QRBData data, void* self) {
    record(from, self, Consume(data));
  }
  static void onStatus(QRBConnection from, QRBConnectionStatus status, QRBError error, void* self) {
    record(from, self, "status " + std::to_string(status) + " " + std::to_string(error));
  }
  static void onWritten(QRBConnection from, QRBError result, void* self) {
    record(from, self, "written " + std::to_string(result));
  }

  std::mutex mutex_;
  Events events_;
};

// A data handle to write.
class Number {
 public:
  explicit Number(double value) {
    EXPECT_EQ(QRBCreateScalarDataValue(&data_, QRBTypeDouble, value), QRBSuccess);
  }
  Number(const Number&) = delete;
  ~Number() { QRBDisposeData(data_); }

  operator QRBData() const { return data_; }

 private:
  QRBData data_ = nullptr;
};

// Checks that a test leaves no handle and nothing of the network layer behind.
class ScriptedTest : public testing::Test {
 protected:
  void SetUp() override {
    QRBFinish();
    network.reset();
  }

  void TearDown() override {
    QRBFinish();
    EXPECT_EQ(client::ConnectionHandles::count(), 0U);
    EXPECT_EQ(client::DataHandles::count(), 0U);
    EXPECT_EQ(network.realTimeObjects, 0);
    EXPECT_EQ(network.starts, network.stops);
  }

  ScriptedNetwork& network = ScriptedNetwork::instance();
};

}  // namespace kq::test
