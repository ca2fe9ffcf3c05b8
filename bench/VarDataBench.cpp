// What a value costs on its way to and from the wire, for a scalar and for a large array. Wrapping
// adds one small allocation, writing is one copy, and reading is one copy and two allocations.
// Recoding the texts of a number for the wire is a test of its type word, and where the ANSI code
// page is UTF-8 a test of that too.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/VarData.h"
#include "quarn/hxstatic/VarDataTexts.h"

namespace {

using kq::vel::FlexData;

VarData ValueOf(uint32_t elements) {
  if (elements == 1) return VarData(FlexData(0.5));
  const std::vector<double> numbers(elements, 0.5);
  return VarData(
      FlexData(kq::vel::FdTypeCode::Double, {elements}, numbers.data(), numbers.data() + elements));
}

void WriteFrame(const VarData& value, std::vector<uint8_t>& frame) {
  const uint32_t size = value.serializedSize(VarData::kCompact);
  frame.resize(size);
  uint8_t* cursor = frame.data();
  value.serializeFramed(cursor, cursor + size, size, VarData::kCompact);
}

void VarDataWrapScalar(benchmark::State& state) {
  for ([[maybe_unused]] auto turn : state) benchmark::DoNotOptimize(ValueOf(1).typeWord());
}
BENCHMARK(VarDataWrapScalar);

void VarDataWriteFrame(benchmark::State& state) {
  const VarData value = ValueOf(static_cast<uint32_t>(state.range(0)));
  std::vector<uint8_t> frame;
  for ([[maybe_unused]] auto turn : state) WriteFrame(value, frame);
}
BENCHMARK(VarDataWriteFrame)->Arg(1)->Arg(1'000'000);

void VarDataReadFrame(benchmark::State& state) {
  std::vector<uint8_t> frame;
  WriteFrame(ValueOf(static_cast<uint32_t>(state.range(0))), frame);
  for ([[maybe_unused]] auto turn : state) {
    const uint8_t* cursor = frame.data();
    VarData().deserializeFramed(cursor, cursor + frame.size(), VarData::kCompact);
  }
}
BENCHMARK(VarDataReadFrame)->Arg(1)->Arg(1'000'000);

// A plain double (0), and one in a FlexData (1), which needs a look at the code page.
void VarDataNumberToWire(benchmark::State& state) {
  const VarData number = state.range(0) == 0 ? VarData(0.5) : ValueOf(1);
  VarData storage;
  for ([[maybe_unused]] auto turn : state)
    benchmark::DoNotOptimize(ToWireTexts(number, storage).typeWord());
}
BENCHMARK(VarDataNumberToWire)->Arg(0)->Arg(1);

}  // namespace
