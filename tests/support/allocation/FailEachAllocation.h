#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kq::test {

// A call whose allocations are to fail, in whichever module they are made.
struct AllocationTrial {
  // Returns 0, or an error code. It must not allocate on its own account.
  std::function<int32_t()> call;
  // Checks what a failed call has left, and puts back what the next one needs.
  std::function<void()> afterFailure = [] {};
  // Checks what a successful call has made, and undoes it.
  std::function<void()> afterSuccess = [] {};
  // False where a call may do without some memory and still succeed, or fills a cache.
  bool isStrict = true;
};

// Makes the call once unhindered. Then fails its first allocation, in another call its second, and
// so on until none is left; each once alone and once with all that follow. A call that was refused
// memory must return -6394, and whatever a call has allocated must be free after the check that
// follows it. Only the calling thread's allocations count; there must be at least one.
void FailEachAllocation(const AllocationTrial& trial);

// While one lives, no thread gets a block of 64 KiB or more. Handles lie in such blocks, so none
// can be made beyond those for which there is room already.
class LargeBlockRefusal {
 public:
  LargeBlockRefusal();
  LargeBlockRefusal(const LargeBlockRefusal&) = delete;
  ~LargeBlockRefusal();
};

// While one lives, each allocation and each free that its thread makes, in whichever module, first
// calls `before` with the size asked for, or 0 for a free. `before` must not allocate; what it
// frees is not shown to it. One at a time.
class AllocationProbe {
 public:
  explicit AllocationProbe(std::function<void(size_t size)> before);
  AllocationProbe(const AllocationProbe&) = delete;
  ~AllocationProbe();

 private:
  std::function<void(size_t)> before_;
};

}  // namespace kq::test
