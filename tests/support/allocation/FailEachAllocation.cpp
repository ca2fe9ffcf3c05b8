#include "support/allocation/FailEachAllocation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "support/allocation/Hooks.h"

namespace kq::test {
namespace {

constexpr int32_t kOutOfMemory = -6394;
constexpr size_t kLargeBlock = 1 << 16;

// The blocks that a call has allocated and nobody has freed.
class Ledger {
 public:
  void add(void* block) {
    const std::scoped_lock guard(mutex_);
    blocks_.at(size_++) = block;
  }

  void remove(void* block) {
    if (size_ == 0) return;
    const std::scoped_lock guard(mutex_);
    size_ = std::remove(blocks_.data(), blocks_.data() + size_, block) - blocks_.data();
  }

  // Returns how many there were.
  size_t clear() {
    const std::scoped_lock guard(mutex_);
    return size_.exchange(0);
  }

 private:
  std::mutex mutex_;
  std::array<void*, 1 << 16> blocks_{};  // Guarded by mutex_.
  std::atomic<size_t> size_ = 0;         // Written under mutex_.
};

// The allocations of a call, counted from 0, that are refused.
struct Refusal {
  uint32_t first = 0;
  uint32_t last = 0;
};

Ledger ledger;
std::atomic<int> largeBlockRefusals = 0;
std::atomic<std::thread::id> caller;
Refusal refusal;         // Owned by the caller.
uint32_t requested = 0;  // Owned by the caller.

std::atomic<std::thread::id> probed;
std::function<void(size_t)>* probe = nullptr;  // Set while nobody is probed.
bool probing = false;                          // Owned by the probed thread.

// The probe doesn't see its own allocations, nor what it frees.
void Probe(size_t size) noexcept {
  if (probed.load() != std::this_thread::get_id() || probing) return;
  probing = true;
  (*probe)(size);
  probing = false;
}

void EnsureHooks() { [[maybe_unused]] static const bool done = (allocation::InstallHooks(), true); }

bool IsCaller() { return caller.load() == std::this_thread::get_id(); }

// Returns whether the call got as far as the refusal.
bool RunRefusing(const AllocationTrial& trial, Refusal which) {
  SCOPED_TRACE(testing::Message() << "refusing allocations " << which.first << " to "
                                  << which.last);
  refusal = which;
  requested = 0;
  caller = std::this_thread::get_id();
  const int32_t result = trial.call();
  caller = std::thread::id();

  const bool wasRefused = requested > which.first;
  const bool mustFail = wasRefused && (trial.isStrict || result != 0);
  EXPECT_EQ(result, mustFail ? kOutOfMemory : 0);
  (result == 0 ? trial.afterSuccess : trial.afterFailure)();
  const size_t leaked = ledger.clear();
  EXPECT_TRUE(leaked == 0 || (result == 0 && !trial.isStrict)) << leaked << " blocks leaked";
  return wasRefused;
}

}  // namespace

bool allocation::MayAllocate(size_t size) noexcept {
  Probe(size);
  if (size >= kLargeBlock && largeBlockRefusals != 0) return false;
  if (!IsCaller()) return true;
  const uint32_t index = requested++;
  return index < refusal.first || index > refusal.last;
}

void allocation::NoteAllocated(void* block) noexcept {
  if (block && IsCaller()) ledger.add(block);
}

void allocation::NoteFreed(void* block) noexcept {
  if (block) Probe(0);
  ledger.remove(block);
}

void FailEachAllocation(const AllocationTrial& trial) {
  EnsureHooks();

  // What is made once and kept for good, such as the library's own state, is made here.
  ASSERT_EQ(trial.call(), 0);
  trial.afterSuccess();

  uint32_t index = 0;
  for (; RunRefusing(trial, {index, index}) && !testing::Test::HasFailure(); ++index)
    RunRefusing(trial, {index, UINT32_MAX});
  EXPECT_TRUE(requested != 0) << "the call allocates nothing";
}

LargeBlockRefusal::LargeBlockRefusal() {
  EnsureHooks();
  ++largeBlockRefusals;
}

LargeBlockRefusal::~LargeBlockRefusal() { --largeBlockRefusals; }

AllocationProbe::AllocationProbe(std::function<void(size_t)> before) : before_(std::move(before)) {
  EnsureHooks();
  probe = &before_;
  probed = std::this_thread::get_id();
}

AllocationProbe::~AllocationProbe() { probed = std::thread::id(); }

}  // namespace kq::test
