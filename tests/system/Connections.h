#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "support/Wait.h"
#include "system/Handles.h"
#include "system/Recorder.h"

// Calls that must succeed, and otherwise throw. Child processes can use them too.
namespace kq::test {

// kDeadline as a time-out of the library.
constexpr auto kPatience = static_cast<int32_t>(std::chrono::milliseconds(kDeadline).count());

// Without a recorder, the connection has no callbacks.
Connection Subscriber(const std::string& url, Recorder* recorder);
Connection BufferedSubscriber(const std::string& url, int32_t size, Recorder* recorder = nullptr);
Connection Reader(const std::string& url, Recorder* recorder = nullptr);
Connection AsyncReader(const std::string& url, Recorder* recorder);
Connection Writer(const std::string& url, Recorder* recorder = nullptr);
Connection BufferedWriter(const std::string& url, int32_t size, Recorder* recorder = nullptr);

// Returns when the engine has applied it.
void Write(const Connection& writer, double value);
// Waits for room in the buffer.
void Put(const Connection& bufferedWriter, double value);
// Null after a time-out.
Data Read(const Connection& reader, int32_t timeout = kPatience);

struct Taken {
  Data data;
  QRBBufferStatus status = 0;
};
// Doesn't wait.
Taken Take(const Connection& bufferedSubscriber);

}  // namespace kq::test
