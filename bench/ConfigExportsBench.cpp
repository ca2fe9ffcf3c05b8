// What 10,000 variables cost a caller, against 1,000.

#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Compare.h"
#include "Must.h"
#include "hoskel.h"
#include "setup/SetUp.h"
#include "support/System.h"
#include "support/TempFolder.h"

namespace {

using kq::bench::Compare;
using kq::bench::Must;
using kq::bench::SecondsFor;

constexpr char kProcess[] = "Plant";

// A process on a machine of its own. The library serves one machine, so one at a time.
class Plant {
 public:
  explicit Plant(uint32_t size) {
    kq::test::EnterScratchMachine(home_.native());
    kq::setup::SetUpMachine();
    Must(QRBNewProcess(kProcess));
    for (uint32_t i = 0; i < size; ++i) names_.push_back("Variable" + std::to_string(i));
  }
  // Runs before the members are destroyed, so the library has finished by the time the folder
  // goes.
  ~Plant() { QRBFinish(); }

  // Each of these gives the seconds that it took.

  double create() {
    // These pointers borrow from names_, which doesn't change after the constructor, so they hold
    // for the whole call.
    std::vector<const char*> names;
    for (const std::string& name : names_) names.push_back(name.c_str());
    return SecondsFor(
        [&] { Must(QRBNewVariableCollection(kProcess, names.size(), names.data(), 0, 0)); });
  }

  double createThenList() {
    create();
    // As another program would find it.
    QRBFinish();
    // This call comes first and untimed, so that whatever the library does on its first use after
    // QRBFinish stays out of the figure. The count it gives is overwritten below.
    uint32_t count = 0;
    Must(QRBProcessExists(kProcess, &count));

    QRBStringList list = nullptr;
    const double seconds = SecondsFor([&] { Must(QRBGetVariables(kProcess, &list, &count)); });
    // A short list would be quicker to fetch and make the ratio look better than it is.
    if (count != names_.size()) throw std::runtime_error("The list is incomplete.");
    std::vector<char*> names(count);
    Must(QRBHandleToStrings(list, names.data(), count));
    // The strings are the caller's to free, one by one.
    for (char* name : names) QRBFreeMemory(name);
    return seconds;
  }

 private:
  kq::test::TempFolder home_;
  std::vector<std::string> names_;
};

void CompareSizes(benchmark::State& state, double (Plant::*operation)()) {
  // Each Plant is a temporary that dies at the end of its return statement, so QRBFinish has run
  // before the other size is set up. Setting up isn't in the result, as the operation returns only
  // the seconds it measured itself.
  Compare(
      state, 15, [&] { return (Plant(1000).*operation)(); },
      [&] { return (Plant(10000).*operation)(); });
}

void NewVariableCollection10000Versus1000(benchmark::State& state) {
  CompareSizes(state, &Plant::create);
}

void GetVariables10000Versus1000(benchmark::State& state) {
  CompareSizes(state, &Plant::createThenList);
}

BENCHMARK(NewVariableCollection10000Versus1000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(GetVariables10000Versus1000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
