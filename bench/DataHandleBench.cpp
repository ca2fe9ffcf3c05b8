// What data handles cost through the API. An array is copied once on its way in and once on its way
// out, so "vs_memcpy" should be about 2.

#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "AgainstMemcpy.h"
#include "hoskel.h"

namespace kq {
namespace {

void Check(QRBError result) {
  if (result != QRBSuccess) std::abort();
}

// Create, set, get and dispose.
void DataScalarLife(benchmark::State& state) {
  for ([[maybe_unused]] auto turn : state) {
    QRBData data = nullptr;
    double number = 0;
    Check(QRBCreateScalarDataValue(&data, QRBTypeDouble, 0.5));
    Check(QRBSetScalarDataValue(data, QRBTypeDouble, 1.5));
    Check(QRBGetScalarDataValue(data, QRBTypeDouble, &number));
    Check(QRBDisposeData(data));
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
    Check(QRBCreateArrayDataValue(&data, QRBTypeDouble, numbers.data(), 1, &size));
    Check(QRBGetArrayDataValue(data, QRBTypeDouble, copy.data(), size));
    Check(QRBDisposeData(data));
  });
}
BENCHMARK(DataArrayLife)->UseManualTime();

}  // namespace
}  // namespace kq
