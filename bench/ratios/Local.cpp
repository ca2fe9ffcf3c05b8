/*
 * Times two jobs of the client library and gives each as a ratio of summed seconds, so the
 * machine's own speed largely cancels out. The array job is set against plain copies, the
 * collection job against a smaller case of itself. Both sides run in every turn of a loop, so a
 * drift in pace falls on both. A failed call or a short listing throws, and no ratio comes back.
 */
#include "Local.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Plant.h"
#include "Timing.h"
#include "Workload.h"
#include "hoskel.h"

namespace kq::bench {
namespace {

constexpr int kArrayTurns = 20;
constexpr int kCollectionTurns = 3;
constexpr uint64_t kSmallCollection = 1'000;
constexpr uint64_t kLargeCollection = 10'000;

// Size and turn make the folder's name, as in "c1000_0", so no two calls from the loop below share
// one.
double CollectionSeconds(const std::string& process, int turn, uint64_t count) {
  const std::string folder = "c" + std::to_string(count) + '_' + std::to_string(turn);
  Must(QRBNewFolder(process.c_str(), folder.c_str()));
  const std::string path = process + '\\' + folder;
  std::vector<std::string> names;
  for (uint64_t number = 0; number < count; ++number) names.push_back("v" + std::to_string(number));
  // Taken only once `names` is full: growing it moves the strings, and pointers to short ones
  // would dangle.
  std::vector<const char*> pointers;
  for (const auto& name : names) pointers.push_back(name.c_str());

  QRBStringList listed = nullptr;
  uint32_t listedCount = 0;
  const double seconds = SecondsFor([&] {
    Must(QRBNewVariableCollection(path.c_str(), count, pointers.data(), 0, 0));
    Must(QRBGetVariables(path.c_str(), &listed, &listedCount));
  });
  if (listedCount != count) throw std::runtime_error("the collection lacks variables");
  std::vector<char*> strings(listedCount);
  Must(QRBHandleToStrings(listed, strings.data(), listedCount));
  for (char* string : strings) QRBFreeMemory(string);
  Must(QRBDeleteFolder(process.c_str(), folder.c_str()));
  return seconds;
}

}  // namespace

double ArrayAgainstMemcpy() {
  const std::vector<double> elements(kArrayElements, 0.5);
  std::vector<double> readBack(kArrayElements);
  const uint64_t size = kArrayElements;
  double measured = 0;
  double baseline = 0;
  for (int turn = 0; turn < kArrayTurns; ++turn) {
    baseline += SecondsFor([&] {
      // Left uninitialised, so that no zeroing is timed beside the copy.
      const auto copy = std::make_unique_for_overwrite<double[]>(kArrayElements);
      benchmark::DoNotOptimize(std::memcpy(copy.get(), elements.data(), kArrayBytes));
      benchmark::DoNotOptimize(std::memcpy(readBack.data(), copy.get(), kArrayBytes));
    });
    measured += SecondsFor([&] {
      QRBData data = nullptr;
      Must(QRBCreateArrayDataValue(&data, QRBTypeDouble, elements.data(), 1, &size));
      Must(QRBGetArrayDataValue(data, QRBTypeDouble, readBack.data(), size));
      Must(QRBDisposeData(data));
    });
  }
  return measured / baseline;
}

double CollectionGrowth(const char* process) {
  double small = 0;
  double large = 0;
  for (int turn = 0; turn < kCollectionTurns; ++turn) {
    small += CollectionSeconds(process, turn, kSmallCollection);
    large += CollectionSeconds(process, turn, kLargeCollection);
  }
  // A cost in proportion to the count gives about 10, a quadratic one about 100.
  return large / small;
}

}  // namespace kq::bench
