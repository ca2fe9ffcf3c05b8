// Building, serialising and reading a large array should each cost one copy of its bytes. The
// counter "vs_memcpy" is the time against a memcpy into new memory; it should stay below 2.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "AgainstMemcpy.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {
namespace {

// One dimension of kElements. The end pointer is worked out from that constant, so `numbers` must
// hold at least that many.
FlexData ArrayOf(const std::vector<double>& numbers) {
  return FlexData(FdTypeCode::Double, {kElements}, numbers.data(), numbers.data() + kElements);
}

void FlexDataBuildArray(benchmark::State& state) {
  const std::vector<double> numbers(kElements, 0.5);
  // The temporary array is freed inside the action, just as the baseline frees its copy inside its
  // own timing.
  AgainstMemcpy(state, numbers.data(), [&] { Keep(ArrayOf(numbers).bufferBegin()); });
}
// The manual time is the action's alone; without it the memcpy of each turn would count in the
// reported time too.
BENCHMARK(FlexDataBuildArray)->UseManualTime();

void FlexDataSerializeArray(benchmark::State& state) {
  // The vector is gone after this statement, so the array has to hold its own copy of the numbers.
  const FlexData array = ArrayOf(std::vector<double>(kElements, 0.5));
  AgainstMemcpy(state, array.bufferBegin(), [&] {
    // Left uninitialised like the baseline's memory, since zeroing it would add a second pass over
    // about 8 MB.
    const auto form = std::make_unique_for_overwrite<uint8_t[]>(array.serializedSize());
    uint8_t* cursor = form.get();
    array.serialize(cursor, cursor + array.serializedSize());
    Keep(form.get());
  });
}
BENCHMARK(FlexDataSerializeArray)->UseManualTime();

void FlexDataDeserializeArray(benchmark::State& state) {
  const FlexData array = ArrayOf(std::vector<double>(kElements, 0.5));
  AgainstMemcpy(state, array.bufferBegin(), [&] {
    // A new object every turn, so that each one pays for its memory as the baseline does.
    FlexData received;
    received.deserialize(array.bufferBegin(), array.bufferEnd());
    Keep(received.bufferBegin());
  });
}
BENCHMARK(FlexDataDeserializeArray)->UseManualTime();

void FlexDataGetArrayData(benchmark::State& state) {
  const FlexData array = ArrayOf(std::vector<double>(kElements, 0.5));
  AgainstMemcpy(state, array.bufferBegin(), [&] {
    const auto numbers = std::make_unique_for_overwrite<double[]>(kElements);
    array.getArrayData(FdTypeCode::Double, numbers.get(), numbers.get() + kElements);
    Keep(numbers.get());
  });
}
BENCHMARK(FlexDataGetArrayData)->UseManualTime();

void FlexDataBuildScalar(benchmark::State& state) {
  // A scalar is too small to hold against the large memcpy, so this reports plain time per value.
  for ([[maybe_unused]] auto turn : state) Keep(FlexData(0.5).bufferBegin());
}
BENCHMARK(FlexDataBuildScalar);

void FlexDataReadScalar(benchmark::State& state) {
  const FlexData scalar(0.5);
  for ([[maybe_unused]] auto turn : state) {
    FlexData received;
    received.deserialize(scalar.bufferBegin(), scalar.bufferEnd());
    benchmark::DoNotOptimize(received.asDouble());
  }
}
BENCHMARK(FlexDataReadScalar);

}  // namespace
}  // namespace kq::vel
