#include <mutex>
#include <thread>

#include <benchmark/benchmark.h>

#include "kq/vel/osdep/BriefLocks.h"
#include "kq/vel/osdep/CriticalSection.h"

namespace {

using kq::vel::osdep::BriefLock;
using kq::vel::osdep::CriticalSection;

// Every exported call takes two locks that are nearly always free, and a call on a data handle a
// third, its BriefLock. The standard library's mutexes are the yardsticks.
template <class Lock>
void TakeFreeLock(benchmark::State& state) {
  // The C library does without atomic operations until a second thread has existed.
  std::thread([] {}).join();
  Lock lock;
  for ([[maybe_unused]] auto round : state) {
    const std::lock_guard guard(lock);
    benchmark::ClobberMemory();
  }
}

BENCHMARK_TEMPLATE(TakeFreeLock, std::recursive_mutex);
BENCHMARK_TEMPLATE(TakeFreeLock, CriticalSection);
BENCHMARK_TEMPLATE(TakeFreeLock, std::mutex);
BENCHMARK_TEMPLATE(TakeFreeLock, BriefLock);

}  // namespace
