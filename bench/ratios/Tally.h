#pragma once

#include <atomic>

#include "Arrivals.h"
#include "hoskel.h"

namespace kq::bench {

// What a subscriber has had of a stream: doubles that count up from 1, or whole arrays.
struct Tally {
  Arrivals arrivals;
  double last = 0;                  // by the data callback
  std::atomic<bool> broken{false};  // A value came out of order, or not whole.
};

// Data callbacks that count into the Tally that they are given.
void TakeDouble(QRBConnection, QRBData data, void* tally);
void TakeArray(QRBConnection, QRBData data, void* tally);

}  // namespace kq::bench
