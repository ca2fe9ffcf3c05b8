// hoskel-ratios: the whole system on a private engine, each figure a ratio to a baseline taken in
// the same run: a bare relay (hoskel-relay), memcpy, or a smaller case of itself. Prints one table,
// and exits with 1 when a figure misses what it must reach.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Crowd.h"
#include "Fanout.h"
#include "Footprint.h"
#include "HugeValue.h"
#include "Local.h"
#include "Plant.h"
#include "Relay.h"
#include "Table.h"
#include "Timing.h"
#include "Workload.h"
#include "support/ChildProcess.h"
#include "support/Engine.h"
#include "support/System.h"
#include "support/TempFolder.h"

namespace kq::bench {
namespace {

// The comparisons with the relay are taken by turns this many times, and their medians kept.
constexpr int kRounds = 3;
// A stream of arrays is over in a few tenths of a second, and from one to the next either side's
// rate may swing by half or more, so it is taken more often.
constexpr int kArrayRounds = 24;
// A crowd's cost is smaller than the swing between two streams, whose rate depends by a third on
// where the system puts their threads, so it is read more often.
constexpr int kCrowdRounds = 12;
// One subscriber's rate swings with where the system puts its threads, by half from one stream to
// the next, so the fan-out is taken by turns too.
constexpr int kFanoutRounds = 5;
// The median from writer to subscriber of the best message broker that we raced on loopback,
// against a bare relay in the same race. The ends of our relay do less for each value than those of
// that race did, so as a bar this stands at least as high. A stream's rate can't be carried over
// so: our relay sends raw doubles in batches, several times as fast as that race's, so only the
// race itself can hold our stream against the brokers.
constexpr double kBrokerLatency = 33.0 / 29;
constexpr double kNoBar = std::numeric_limits<double>::quiet_NaN();
constexpr int kFanout = 16;
// As many as in the stream of doubles: fewer would take one subscriber some 50 ms, and their rate
// would be mostly that of starting and flushing.
constexpr uint64_t kFanoutValues = kStreamValues;
constexpr uint32_t kCrowd = 10'000;
// A cost that is to stay the same is allowed the noise of a shared machine.
constexpr double kSame = 1.1;
constexpr auto kIdle = std::chrono::seconds(5);
constexpr double kPercent = 100;

void Report(const char* what, double figure) {
  std::printf("  %-52s %12.4g\n", what, figure);
  std::fflush(stdout);
}

struct Processes {
  std::string engine;
  std::string client = "self";
};

std::vector<double> IdlePercents(const Processes& processes) {
  const double engineBefore = ProcessorSeconds(processes.engine);
  const double clientBefore = ProcessorSeconds(processes.client);
  const double seconds = SecondsFor([] { std::this_thread::sleep_for(kIdle); });
  return {(ProcessorSeconds(processes.engine) - engineBefore) / seconds * kPercent,
          (ProcessorSeconds(processes.client) - clientBefore) / seconds * kPercent};
}

int Measure() {
  const test::TempFolder machine;
  test::EnterScratchMachine(machine.native());
  test::Engine engine;
  const Processes processes{std::to_string(engine.process().id())};
  std::vector<Row> rows;

  Plant plant;
  // First, while the engine's heap holds nothing that was freed.
  const double bytesBefore = ResidentBytes(processes.engine);
  std::vector<double> idle;
  // A crowd's cost is read from a stream with it and one without it, close together, as the
  // machine's pace drifts more than that cost over the minute that all rounds take. The first round
  // starts with the crowd, so that its memory is read against a heap that the stream hasn't used.
  std::vector<double> crowdCosts;
  for (int round = 0; round < kCrowdRounds; ++round) {
    double crowded = 0;
    double alone = 0;
    const auto withCrowd = [&] {
      {
        const Crowd crowd(Plant::kProcess, "crowd" + std::to_string(round), kCrowd);
        if (round == 0) {
          const double bytesAfter = ResidentBytes(processes.engine);
          Report("engine memory before the crowd, bytes", bytesBefore);
          Report("engine memory with 10,000 variables subscribed, bytes", bytesAfter);
          rows.push_back({"engine memory for each scalar variable in use, bytes",
                          (bytesAfter - bytesBefore) / kCrowd, 512, 400, false});
          idle = IdlePercents(processes);
        }
        crowded = plant.doublesPerSecond();
      }
      // So that the engine has let the crowd go before anything else starts.
      plant.roundTrip();
    };
    ByTurns(round, withCrowd, [&] { alone = plant.doublesPerSecond(); });
    Report("engine, doubles a second, 10,000 more subscribed", crowded);
    Report("engine, doubles a second, without them", alone);
    crowdCosts.push_back(alone / crowded);
  }

  std::vector<double> latencies, streams, arrays;
  for (int round = 0; round < kRounds; ++round) {
    RelayLink relay;
    double relayMicros = 0, ourMicros = 0, relayStream = 0, ourStream = 0;
    ByTurns(
        round, [&] { relayMicros = relay.medianMicroseconds(); },
        [&] { ourMicros = plant.medianMicroseconds(); });
    ByTurns(
        round, [&] { relayStream = relay.doublesPerSecond(); },
        [&] { ourStream = plant.doublesPerSecond(); });
    Report("relay, median writer to reader, us", relayMicros);
    Report("engine, median writer to callback, us", ourMicros);
    Report("relay, doubles a second", relayStream);
    Report("engine, doubles a second", ourStream);
    latencies.push_back(ourMicros / relayMicros);
    streams.push_back(ourStream / relayStream);
  }
  for (int round = 0; round < kArrayRounds; ++round) {
    RelayLink relay;
    double relayBytes = 0, ourBytes = 0;
    ByTurns(
        round, [&] { relayBytes = relay.bytesPerSecond(); },
        [&] { ourBytes = plant.bytesPerSecond(); });
    Report("relay, bytes a second in 8 MB arrays", relayBytes);
    Report("engine, bytes a second in 8 MB arrays", ourBytes);
    arrays.push_back(ourBytes / relayBytes);
  }
  rows.push_back({"writer to callback, median, / the bare relay's", Median(latencies), 1.5,
                  kBrokerLatency, false});
  rows.push_back({"stream of doubles, none lost, values/s / the bare relay's", Median(streams),
                  kNoBar, kNoBar, true, "against the brokers: the race"});
  rows.push_back(
      {"stream of 8 MB arrays, bytes/s / the bare relay's", Median(arrays), 0.75, 0.9, true});
  rows.push_back(
      {"cost of a value, 10,000 variables subscribed / one", Median(crowdCosts), kSame, 1, false});

  std::vector<double> fanouts;
  for (int round = 0; round < kFanoutRounds; ++round) {
    const auto deliveries = [round](int subscribers) {
      const std::string name = "fanout" + std::to_string(subscribers) + "_" + std::to_string(round);
      return DeliveriesPerSecond(Plant::newVariable(name.c_str()), subscribers, kFanoutValues);
    };
    const double one = deliveries(1);
    const double many = deliveries(kFanout);
    Report("deliveries a second to 1 subscriber process", one);
    Report("deliveries a second to 16 subscriber processes", many);
    fanouts.push_back(many / one);
  }
  rows.push_back(
      {"16 subscriber processes, deliveries/s / those of one", Median(fanouts), 4, 8, true});

  rows.push_back({"create, read back, dispose 1,000,000 Doubles / 2 memcpys", ArrayAgainstMemcpy(),
                  3, 1.5, false});
  rows.push_back({"NewVariableCollection + GetVariables, 10,000 / 1,000",
                  CollectionGrowth(Plant::kProcess), 15, 11, false});
  rows.push_back(
      {"an idle engine's processor time, 10,000 subscribed, percent", idle[0], 1, 1, false});
  rows.push_back(
      {"an idle client's processor time, 10,000 subscribed, percent", idle[1], 1, 1, false});

  // Last, so that no other figure meets a heap that such a value has passed through. Its memory is
  // read against a peak reset just before it.
  const HugeValueFigures huge = WriteHugeValues(engine.port(), processes.engine);
  Report("longest round trip, 256 MiB of raw bytes coming, s", huge.acceptedRoundTrip);
  Report("round trips, 256 MiB of raw bytes coming", huge.acceptedRoundTrips);
  Report("longest round trip, a refused 256 MiB coming, s", huge.refusedRoundTrip);
  Report("round trips, a refused 256 MiB coming", huge.refusedRoundTrips);
  Report("subscriber status callbacks meanwhile, must be 0", huge.statuses);
  Report("engine memory before the 256 MiB value, bytes", huge.bytesBefore);
  Report("engine's peak memory while it takes it, bytes", huge.peakBytes);
  rows.push_back(
      {"while a peer writes a 256 MiB value: a third client's round trip on another "
       "variable, s",
       std::max(huge.acceptedRoundTrip, huge.refusedRoundTrip), 0.5, 0.05, false});
  rows.push_back({"engine memory for a 256 MiB value / its bytes",
                  (huge.peakBytes - huge.bytesBefore) / huge.valueBytes, 2, 1, false});

  const bool holds = PrintTable(rows);
  if (huge.statuses != 0)
    std::printf("A subscriber's connection changed while a peer wrote a huge value.\n");
  return holds && huge.statuses == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kq::bench

int main(int argc, char** argv) {
  using namespace kq::test;
  if (const ChildRole::Main role = argc > 1 ? ChildRole::find(argv[1]) : nullptr)
    return role(Arguments(argv + 2, argv + argc));
  try {
    const int status = kq::bench::Measure();
    QRBFinish();
    return status;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "hoskel-ratios: %s\n", failure.what());
    return 2;
  }
}
