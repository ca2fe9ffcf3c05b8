// Building, serialising and reading a large array should each cost one copy of its bytes. The
// counter "vs_memcpy" is the time against a memcpy into new memory; it should stay below 2.

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "kq/vel/flex/FlexData.h"

namespace kq::vel {
namespace {

constexpr uint32_t kElements = 1'000'000;

FlexData ArrayOf(const std::vector<double>& numbers) {
  return FlexData(FdTypeCode::Double, {kElements}, numbers.data(), numbers.data() + kElements);
}

void Keep(const void* memory) { benchmark::DoNotOptimize(memory); }

template <class Action>
double SecondsOf(Action action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The two take turns on the same source, so that the machine's load and caches treat them alike.
template <class Action>
void AgainstMemcpy(benchmark::State& state, const void* source, Action action) {
  constexpr size_t kBytes = kElements * sizeof(double);
  double measured = 0;
  double baseline = 0;
  for ([[maybe_unused]] auto turn : state) {
    baseline += SecondsOf([&] {
      const auto copy = std::make_unique_for_overwrite<uint8_t[]>(kBytes);
      Keep(std::memcpy(copy.get(), source, kBytes));
    });
    const double seconds = SecondsOf(action);
    state.SetIterationTime(seconds);
    measured += seconds;
  }
  state.counters["vs_memcpy"] = measured / baseline;
}

void FlexDataBuildArray(benchmark::State& state) {
  const std::vector<double> numbers(kElements, 0.5);
  AgainstMemcpy(state, numbers.data(), [&] { Keep(ArrayOf(numbers).bufferBegin()); });
}
BENCHMARK(FlexDataBuildArray)->UseManualTime();

void FlexDataSerializeArray(benchmark::State& state) {
  const FlexData array = ArrayOf(std::vector<double>(kElements, 0.5));
  AgainstMemcpy(state, array.bufferBegin(), [&] {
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
