#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "client/Errors.h"
#include "client/SlotPool.h"
#include "hoskel.h"
#include "kq/vel/Noncopyable.h"
#include "kq/vel/osdep/CriticalSection.h"

namespace kq::client {

// The handles of one kind. A handle is the address of a slot that holds an Object and its lock.
// Slots are never freed, so any pointer can be checked, and a disposal can race with any use. A
// kind whose objects are only ever locked to be read or swapped, with nothing called and no other
// lock taken meanwhile, may lock them with a SpinLock.
template <class Handle, class Object, uint32_t kTag, QRBError kInvalid,
          class SlotLock = vel::osdep::CriticalSection>
class HandleTable {
  struct Slot {
    // kTag while the handle is valid. Set without the lock by `add`, which publishes the object
    // with it, since nobody else can be using a slot that is being given out; cleared under it.
    std::atomic<uint32_t> tag = 0;
    std::optional<Object> object;  // Guarded by lock, once the tag is set.
    SlotLock lock;
  };
  using Guard = std::lock_guard<SlotLock>;

 public:
  using Pool = SlotPool<Slot>;

  // The locking step: checks a handle, or throws kInvalid, and keeps all other threads from using
  // or disposing of it meanwhile. Hold no two of one kind at a time: they have no order.
  class Locked : vel::Noncopyable {
   public:
    explicit Locked(Handle handle) : slot_(slotOf(handle)), guard_(slot_.lock) {
      Require(slot_.tag.load(std::memory_order_acquire) == kTag, kInvalid);
    }

    Object& operator*() const { return *slot_.object; }
    Object* operator->() const { return &*slot_.object; }

   private:
    Slot& slot_;
    Guard guard_;
  };

  // A new handle, which is disposed of again unless it is released to the caller.
  class Owned {
   public:
    Owned() = default;
    explicit Owned(Object object) : handle_(add(std::move(object))) {}
    Owned(Owned&& other) noexcept : handle_(other.release()) {}
    Owned& operator=(Owned other) noexcept {
      std::swap(handle_, other.handle_);
      return *this;
    }
    ~Owned() {
      if (handle_) tryTake(handle_);
    }

    Handle get() const noexcept { return handle_; }
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, nullptr); }

   private:
    Handle handle_ = nullptr;
  };

  // A handle that was disposed of may still be tried by a caller that kept it, but only finds a
  // tag of 0 until the slot is given out again, with its object.
  [[nodiscard]] static Handle add(Object object) {
    Slot& slot = pool().allocate();
    slot.object.emplace(std::move(object));
    slot.tag.store(kTag, std::memory_order_release);
    return reinterpret_cast<Handle>(&slot);
  }

  // Waits for a use in progress and ends the handle. Of two threads, one gets the object and the
  // other kInvalid.
  static Object take(Handle handle) {
    std::optional<Object> object = tryTake(handle);
    Require(object.has_value(), kInvalid);
    return std::move(*object);
  }

  // How many handles are valid.
  static size_t count() { return pool().allocatedCount(); }

 private:
  static Pool& pool() {
    static auto& slots = *new Pool;
    return slots;
  }

  static Slot& slotOf(Handle handle) {
    Slot* const slot = pool().find(handle);
    if (!slot) throw kInvalid;
    return *slot;
  }

  static std::optional<Object> tryTake(Handle handle) {
    std::optional<Object> object;
    Slot* const slot = pool().find(handle);
    if (!slot) return object;
    {
      // Only the lock's holder clears the tag, and `add` sets it only while it is clear, so this
      // needs no read-modify-write.
      const Guard guard(slot->lock);
      if (slot->tag.load(std::memory_order_acquire) != kTag) return object;
      slot->tag.store(0, std::memory_order_relaxed);
      object.swap(slot->object);
    }
    pool().recycle(*slot);
    return object;
  }
};

constexpr uint32_t kConnectionTag = 0x1C5171DC;
constexpr uint32_t kDataTag = 0x1C5171DD;
constexpr uint32_t kBrowserTag = 0x1C5171DE;

}  // namespace kq::client
