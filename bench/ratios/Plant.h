#pragma once

#include <string>

#include "Must.h"
#include "Tally.h"
#include "hoskel.h"

namespace kq::bench {

// The process "bench" on the engine, with a double and an array variable, each with a subscriber,
// a writer and a buffered writer: the same jobs as a RelayLink is given, done through the API.
class Plant {
 public:
  static constexpr const char* kProcess = "bench";

  Plant();
  Plant(const Plant&) = delete;
  Plant& operator=(const Plant&) = delete;
  ~Plant();

  double medianMicroseconds();
  // One value there and back, which comes after all that was sent before it.
  void roundTrip();
  double doublesPerSecond();
  double bytesPerSecond();

  // The URL of a variable that it adds to its process.
  static std::string newVariable(const char* name);

 private:
  void putDouble(double value);
  // Until the subscriber has had `count`.
  static void await(Tally& tally, uint64_t count);

  Tally doubles_;
  Tally arrays_;
  QRBData value_ = nullptr;
  double sent_ = 0;  // the last double written
  QRBConnection doubleSubscriber_ = nullptr;
  QRBConnection doubleWriter_ = nullptr;
  QRBConnection doubleStream_ = nullptr;
  QRBConnection arraySubscriber_ = nullptr;
  QRBConnection arrayStream_ = nullptr;
};

}  // namespace kq::bench
