// How the costs of the configuration grow with the number of variables in one process. Each
// benchmark times a small and a large case by turns, and reports their ratio and its limit.

#include <string>

#include <benchmark/benchmark.h>

#include "Compare.h"
#include "interfaces/TagAttributes.h"
#include "kq/dorvik/dorcfg/IConfig2.h"
#include "setup/SetUp.h"
#include "support/System.h"
#include "support/TempFolder.h"

namespace {

using namespace kq::dorvik::dorcfg;
using kq::bench::Compare;
using kq::bench::SecondsFor;
using kq::vel::QuarnURL;
using kq::vel::Vector;
using kq::vel::WideString;

// Number 7 gives "Variable7". Both merge() and lookUp() take their names from here, so a look-up
// asks for a variable that was merged.
WideString VariableName(uint32_t number) {
  return WideString(("Variable" + std::to_string(number)).c_str());
}

VarData Attributes() {
  VarData attributes = VarData::newDictionary();
  attributes.insert(VarData(kq::tag::kVersion), VarData(2U));
  return attributes;
}

// A process on a machine of its own, so that the small case has a small database too.
class Plant {
 public:
  Plant() {
    kq::test::EnterScratchMachine(home_.native());
    kq::setup::SetUpMachine();
    NewConfig(config_.put());
    config_->newProcess(u"Plant", true, false, {}, false, {}, {}, 0, false);
  }

  // The default constructor runs first, so the process exists before variables are merged into it.
  explicit Plant(uint32_t variables) : Plant() { merge(variables); }

  // Each of these gives the seconds that it took.

  double merge(uint32_t count) {
    Vector<WideString> classNames;
    Vector<WideString> names;
    Vector<VarData> attributes;
    // Here `count` is the total to reach, not a number to add: merge(1000) on an empty plant adds
    // Variable0 to Variable999, and a second merge(1000) would add none.
    for (; size_ < count; ++size_) {
      classNames.push_back(kq::tag::kClassName);
      names.push_back(VariableName(size_));
      attributes.push_back(Attributes());
    }
    // Only this call is timed. The three vectors go in step, one entry in each for every variable.
    return SecondsFor([&] { config_->mergeMonads(classNames, names, path_, attributes, {}); });
  }

  double list() {
    // Times the listing together with one class query for each child, so the work grows at least
    // in step with the number of variables.
    return SecondsFor([&] {
      Vector<QuarnURL> children;
      Vector<NodeKind> kinds;
      config_->getChildren(path_, children, kinds);
      for (const QuarnURL& child : children) config_->getMonadClass(QuarnURL(path_, child));
    });
  }

  double lookUp() {
    constexpr uint32_t kPrimeStride = 7919;
    // The stride shares no factor with 100 or 10000, so look-ups jump about and meet every
    // variable once before any comes again: among 100 they start with 19, 38, 57. The plant must
    // not be empty, since its size is the divisor.
    const QuarnURL variable(path_, VariableName(++lookups_ * kPrimeStride % size_));
    return SecondsFor([&] { config_->getMonadClass(variable); });
  }

  double addOne() {
    const double seconds = SecondsFor(
        [&] { config_->newMonad(kq::tag::kClassName, u"Extra", path_, Attributes(), false); });
    // Outside the timing, so that the next round can create the same name again among an unchanged
    // number of variables.
    config_->deleteNode(QuarnURL(path_, WideString(u"Extra")));
    return seconds;
  }

 private:
  // Declared before config_, so it is destroyed after it, and the folder outlasts the
  // configuration.
  kq::test::TempFolder home_;
  kq::vel::RefPtr<IConfig2> config_;
  const QuarnURL path_{uR"(\\.\Plant)"};
  uint32_t size_ = 0;
  uint32_t lookups_ = 0;
};

void ComparePlants(benchmark::State& state, double (Plant::*operation)(), uint32_t smallSize,
                   double limit) {
  Plant small(smallSize);
  Plant large(10000);
  Compare(
      state, limit, [&] { return (small.*operation)(); }, [&] { return (large.*operation)(); });
}

// Every round needs new plants, as a filled one would have nothing left to merge. Cost in step
// with the count gives a ratio near 10, quadratic cost one near 100.
void ConfigMerge10000Versus1000(benchmark::State& state) {
  Compare(
      state, 15, [] { return Plant().merge(1000); }, [] { return Plant().merge(10000); });
}

void ConfigList10000Versus1000(benchmark::State& state) {
  ComparePlants(state, &Plant::list, 1000, 15);
}

// The large plant has 100 times the variables, so a search through all of them would show as a
// ratio far above the limit of 3.
void ConfigLookUpAmong10000Versus100(benchmark::State& state) {
  ComparePlants(state, &Plant::lookUp, 100, 3);
}

void ConfigNewMonadAmong10000Versus100(benchmark::State& state) {
  ComparePlants(state, &Plant::addOne, 100, 10);
}

BENCHMARK(ConfigMerge10000Versus1000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfigList10000Versus1000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfigLookUpAmong10000Versus100)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConfigNewMonadAmong10000Versus100)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
