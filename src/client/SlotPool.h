#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "kq/vel/osdep/CriticalSection.h"
#include "platform/Thread.h"

namespace kq::client {

// Slots that are constructed once, live for ever and are recognised by their address. One that is
// given back rests until kRestingSlots others have followed it.
template <class Slot>
class SlotPool {
 public:
  static constexpr size_t kRestingSlots = 1024;

  Slot& allocate() {
    Queue& queue = queueOfThisThread();
    const Guard guard(queue.lock);
    Entry& entry = queue.length > kRestingSlots ? queue.pop() : newEntry(queue);
    ++queue.allocated;
    return entry;
  }

  void recycle(Slot& slot) noexcept {
    auto& entry = static_cast<Entry&>(slot);
    const Guard guard(entry.home->lock);
    entry.home->push(entry);
    --entry.home->allocated;
  }

  // The slot at exactly this address, allocated or not, or null. Takes no lock.
  Slot* find(const void* address) const noexcept {
    for (const Slab& slab : slabs_) {
      const size_t used = slab.used.load(std::memory_order_acquire);
      if (used == 0) break;
      const uintptr_t offset = numberOf(address) - numberOf(static_cast<Slot*>(slab.entries));
      if (offset < used * sizeof(Entry))
        return offset % sizeof(Entry) == 0 ? &slab.entries[offset / sizeof(Entry)] : nullptr;
    }
    return nullptr;
  }

  size_t allocatedCount() noexcept {
    size_t count = 0;
    for (Queue& queue : queues_) {
      const Guard guard(queue.lock);
      count += queue.allocated;
    }
    return count;
  }

 private:
  using Guard = vel::osdep::CriticalSectionGuard;
  struct Queue;

  static constexpr size_t kCacheLine = 64;
  static constexpr size_t kFirstSlabSize = 2048;  // Each further slab is twice the last.
  static constexpr size_t kMaxSlabs = 24;
  static constexpr size_t kQueues = 17;  // A prime, as thread ids may come in steps of 4.

  struct alignas(kCacheLine) Entry : Slot {
    explicit Entry(Queue& queue) : home(&queue) {}

    // It returns to where it came from, whoever gives it back, or else a thread that only allocates
    // would never find one to use again.
    Queue* const home;
    Entry* next = nullptr;  // Guarded by home->lock.
  };

  // Resting slots, oldest first. There are several queues so that threads seldom meet at one.
  struct alignas(kCacheLine) Queue {
    void push(Entry& entry) noexcept {
      (length++ == 0 ? first : last->next) = &entry;
      last = &entry;
    }
    Entry& pop() noexcept {
      --length;
      return *std::exchange(first, first->next);
    }

    vel::osdep::CriticalSection lock;  // Guards the rest.
    Entry* first = nullptr;
    Entry* last = nullptr;
    size_t length = 0;
    size_t allocated = 0;
  };

  // Changed under growthLock_, and published by `used`.
  struct Slab {
    Entry* entries = nullptr;
    std::atomic<size_t> used = 0;
  };

  static uintptr_t numberOf(const void* address) { return reinterpret_cast<uintptr_t>(address); }

  Queue& queueOfThisThread() { return queues_[platform::CurrentThreadId() % kQueues]; }

  Entry& newEntry(Queue& home) {
    const Guard guard(growthLock_);
    size_t capacity = kFirstSlabSize;
    for (Slab& slab : slabs_) {
      const size_t used = slab.used.load(std::memory_order_relaxed);
      if (used < capacity) {
        if (used == 0) {
          slab.entries = static_cast<Entry*>(
              ::operator new (capacity * sizeof(Entry), std::align_val_t{alignof(Entry)}));
        }
        Entry* const entry = new (slab.entries + used) Entry(home);
        slab.used.store(used + 1, std::memory_order_release);
        return *entry;
      }
      capacity *= 2;
    }
    throw std::bad_alloc();
  }

  std::array<Slab, kMaxSlabs> slabs_;
  vel::osdep::CriticalSection growthLock_;
  std::array<Queue, kQueues> queues_;
};

}  // namespace kq::client
