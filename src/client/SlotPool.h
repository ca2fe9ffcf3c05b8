#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "kq/vel/osdep/CriticalSection.h"
#include "platform/Thread.h"

namespace kq::client {

// Slots that are constructed once, live for ever and are recognised by their address. One that is
// given back rests until kRestingSlots others have followed it into its queue.
//
// Each thread keeps a few rested slots at hand, and the ones that it gives back, so that most
// allocations and recycles take no lock: its queue sees them kBatch at a time. What a thread keeps
// goes back to its queue when it ends. Make only one pool for each kind of slot: a thread finds
// what it keeps through the end hook of that kind.
template <class Slot>
class SlotPool {
 public:
  static constexpr size_t kRestingSlots = 1024;
  static constexpr size_t kBatch = 32;
  // A thread's queue is given by its id. A prime, as thread ids may come in steps of 4.
  static constexpr size_t kQueues = 17;

  Slot& allocate() {
    Entry& entry = takeEntry();
    entry.allocated.store(true, std::memory_order_relaxed);
    return entry;
  }

  void recycle(Slot& slot) noexcept {
    auto& entry = static_cast<Entry&>(slot);
    entry.allocated.store(false, std::memory_order_relaxed);
    Kept* const kept = keptByThisThread();
    if (!kept || entry.home != &kept->home) {
      const Guard guard(entry.home->lock);
      entry.home->resting.push(entry);
      return;
    }
    kept->givenBack.push(entry);
    if (kept->givenBack.length >= kBatch) {
      const Guard guard(kept->home.lock);
      kept->home.resting.append(kept->givenBack);
    }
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

  // Looks at every slot, so it is for checks, not for a program's every step.
  size_t allocatedCount() const noexcept {
    size_t count = 0;
    for (const Slab& slab : slabs_) {
      const size_t used = slab.used.load(std::memory_order_acquire);
      if (used == 0) break;
      for (size_t index = 0; index < used; ++index)
        count += slab.entries[index].allocated.load(std::memory_order_relaxed) ? 1 : 0;
    }
    return count;
  }

 private:
  using Guard = vel::osdep::CriticalSectionGuard;
  struct Queue;

  static constexpr size_t kCacheLine = 64;
  static constexpr size_t kFirstSlabSize = 2048;  // Each further slab is twice the last.
  static constexpr size_t kMaxSlabs = 24;

  struct alignas(kCacheLine) Entry : Slot {
    explicit Entry(Queue& queue) : home(&queue) {}

    // It returns to where it came from, whoever gives it back, or else a thread that only allocates
    // would never find one to use again.
    Queue* const home;
    Entry* next = nullptr;  // Guarded by whoever holds the list that it is in.
    // Written by the thread that allocates or recycles it, read by allocatedCount.
    std::atomic<bool> allocated = false;
  };

  // Oldest first.
  struct List {
    void push(Entry& entry) noexcept {
      entry.next = nullptr;
      (length++ == 0 ? first : last->next) = &entry;
      last = &entry;
    }
    Entry& pop() noexcept {
      --length;
      return *std::exchange(first, first->next);
    }
    void append(List& other) noexcept {
      if (other.length == 0) return;
      (length == 0 ? first : last->next) = other.first;
      last = other.last;
      length += std::exchange(other.length, 0);
      other.first = other.last = nullptr;
    }

    Entry* first = nullptr;
    Entry* last = nullptr;
    size_t length = 0;
  };

  // Resting slots. There are several queues so that threads seldom meet at one.
  struct alignas(kCacheLine) Queue {
    vel::osdep::CriticalSection lock;  // Guards the rest.
    List resting;
  };

  // What one thread keeps of the slots whose home is its queue. Only that thread uses it, and it
  // finds it as the watch of its end.
  struct Kept : platform::ThreadEndHook::Watch {
    Kept(platform::ThreadEndHook& hook, Queue& queue) : Watch{&hook}, home(queue) {}

    Queue& home;
    List ready;      // Rested, to be given out.
    List givenBack;  // To rest in the queue.
  };

  // Changed under growthLock_, and published by `used`.
  struct Slab {
    Entry* entries = nullptr;
    std::atomic<size_t> used = 0;
  };

  static uintptr_t numberOf(const void* address) { return reinterpret_cast<uintptr_t>(address); }

  static platform::ThreadEndHook& endingThreads() {
    static auto& hook = *new platform::ThreadEndHook(onThreadEnd);
    return hook;
  }

  Queue& queueOfThisThread() { return queues_[platform::CurrentThreadId() % kQueues]; }

  static Kept* keptByThisThread() {
    return static_cast<Kept*>(endingThreads().watchOfCurrentThread());
  }

  Entry& takeEntry() {
    Kept* kept = keptByThisThread();
    if (!kept) {
      platform::ThreadEndHook& hook = endingThreads();
      auto made = std::make_unique<Kept>(hook, queueOfThisThread());
      // A thread that would not be told of its end keeps nothing, or it would lose it.
      if (hook.watchCurrentThread(made.get())) kept = made.release();
    }
    if (!kept) {
      Queue& queue = queueOfThisThread();
      {
        const Guard guard(queue.lock);
        if (queue.resting.length > kRestingSlots) return queue.resting.pop();
      }
      return newEntry(queue);
    }
    if (kept->ready.length == 0) takeRested(*kept);
    return kept->ready.length > 0 ? kept->ready.pop() : newEntry(kept->home);
  }

  // What an ending thread kept rests in its queue again: those it had taken in front, where they
  // were, so that they count as followers of nothing.
  static void onThreadEnd(platform::ThreadEndHook::Watch& watch) noexcept {
    const std::unique_ptr<Kept> kept(&static_cast<Kept&>(watch));
    const Guard guard(kept->home.lock);
    kept->ready.append(kept->home.resting);
    std::swap(kept->ready, kept->home.resting);
    kept->home.resting.append(kept->givenBack);
  }

  void takeRested(Kept& kept) {
    const Guard guard(kept.home.lock);
    while (kept.home.resting.length > kRestingSlots && kept.ready.length < kBatch)
      kept.ready.push(kept.home.resting.pop());
  }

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
