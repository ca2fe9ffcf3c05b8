// What data handles cost through the API. An array is copied once on its way in and once on its way
// out, so "vs_memcpy" should be about 2.

#include <vector>

#include <benchmark/benchmark.h>

#include "AgainstMemcpy.h"
#include "Must.h"
#include "hoskel.h"

namespace kq {
namespace {

using bench::Must;

// Create, set, get and dispose.
void DataScalarLife(benchmark::State& state) {
  for ([[maybe_unused]] auto turn : state) {
    QRBData data = nullptr;
    double number = 0;
    Must(QRBCreateScalarDataValue(&data, QRBTypeDouble, 0.5));
    Must(QRBSetScalarDataValue(data, QRBTypeDouble, 1.5));
    Must(QRBGetScalarDataValue(data, QRBTypeDouble, &number));
    Must(QRBDisposeData(data));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DataScalarLife)->Threads(1)->Threads(4);

// Create, read back and dispose.
void DataArrayLife(benchmark::State& state) {
  const std::vector<double> numbers(kElements, 0.5);
  std::vector<double> copy(kElements);
  const uint64_t size = kElements;
  AgainstMemcpy(state, numbers.data(), [&] {
    QRBData data = nullptr;
    Must(QRBCreateArrayDataValue(&data, QRBTypeDouble, numbers.data(), 1, &size));
    Must(QRBGetArrayDataValue(data, QRBTypeDouble, copy.data(), size));
    Must(QRBDisposeData(data));
  });
}
BENCHMARK(DataArrayLife)->UseManualTime();

}  // namespace
}  // namespace kq
