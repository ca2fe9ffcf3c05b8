#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "hoskel.h"
#include "support/Wait.h"
#include "system/Handles.h"

namespace kq::test {

// What callbacks have brought, for another thread to take in order.
template <class Event>
class Events {
 public:
  void add(Event event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    added_.notify_all();
  }

  // Waits for the oldest one not yet taken; throws when kDeadline has passed.
  Event next() {
    std::unique_lock lock(mutex_);
    if (!added_.wait_for(lock, kDeadline, [&] { return !events_.empty(); }))
      throw std::runtime_error("a callback did not come");
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
  }

  size_t size() const {
    const std::lock_guard lock(mutex_);
    return events_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable added_;
  std::deque<Event> events_;  // Guarded by mutex_.
};

using StatusChange = std::pair<QRBConnectionStatus, QRBError>;
constexpr StatusChange kConnected{QRBStatusConnected, QRBSuccess};
constexpr StatusChange Lost(QRBError reason) { return {QRBStatusDisconnected, reason}; }

// The context of a connection's callbacks. It must outlive the connection, so declare it first.
struct Recorder {
  static void onData(QRBConnection /*connection*/, QRBData data, void* recorder) {
    static_cast<Recorder*>(recorder)->values.add(Data(data));
  }
  static void onStatus(QRBConnection /*connection*/, QRBConnectionStatus status, QRBError error,
                       void* recorder) {
    static_cast<Recorder*>(recorder)->statuses.add({status, error});
  }
  static void onWritten(QRBConnection /*connection*/, QRBError result, void* recorder) {
    static_cast<Recorder*>(recorder)->completions.add(result);
  }

  std::optional<double> nextNumber() { return NumberOf(values.next().get()); }
  std::optional<QRBQuality> nextQuality() { return QualityOf(values.next().get()); }

  Events<Data> values;
  Events<StatusChange> statuses;
  Events<QRBError> completions;
};

}  // namespace kq::test
