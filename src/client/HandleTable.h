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
// kind whose objects are only ever locked to be shared, swapped or read, with nothing copied,
// allocated, freed or called and no other lock taken meanwhile, may lock them with a BriefLock.
//
// A change that is built from the object as it was takes the handle's writer's turn as well, and
// builds with the slot's lock let go: see Writer.
template <class Handle, class Object, uint32_t kTag, QRBError kInvalid,
          class SlotLock = vel::osdep::CriticalSection>
class HandleTable {
  struct Slot {
    // kTag while the handle is valid. Set without the lock by `add`, which publishes the object
    // with it, since nobody else can be using a slot that is being given out; cleared under it.
    std::atomic<uint32_t> tag = 0;
    // How many handles of this slot have ended, so that a Writer can tell its own handle from one
    // that was given out here since. Changed under lock, after the tag is cleared, so that a Ticket
    // can read it without.
    std::atomic<uint64_t> ends = 0;
    std::optional<Object> object;  // Guarded by lock, once the tag is set.
    SlotLock lock;
    // A Writer's, for a whole change; taken before lock, and by nobody that only reads or ends
    // the handle. It sleeps, as a change may copy a large value meanwhile.
    std::mutex writing;
    // Whether a Writer holds that turn, so that a store must wait for it. Guarded by lock.
    bool isChanging = false;
  };
  using Guard = std::lock_guard<SlotLock>;

 public:
  using Pool = SlotPool<Slot>;
  class Ticket;
  class Writer;

  // The locking step: checks a handle, or throws kInvalid, and keeps all other threads from using
  // or disposing of it meanwhile. Hold no two of one kind at a time: they have no order.
  class Locked : vel::Noncopyable {
   public:
    explicit Locked(Handle handle) : Locked(slotOf(handle), nullptr) {}
    ~Locked() { slot_.lock.unlock(); }

    Object& operator*() const { return *slot_.object; }
    Object* operator->() const { return &*slot_.object; }

    // The handle as it is while locked.
    Ticket ticket() const noexcept {
      return Ticket(slot_, slot_.ends.load(std::memory_order_relaxed));
    }

   private:
    friend class Ticket;
    friend class Writer;
    friend class HandleTable;

    // With `ends`, the handle must also be the one that was there when it was counted. The
    // lock is let go before anything is thrown, as throwing allocates.
    Locked(Slot& slot, const uint64_t* ends) : slot_(slot) {
      slot_.lock.lock();
      if (slot_.tag.load(std::memory_order_acquire) == kTag &&
          (!ends || *ends == slot_.ends.load(std::memory_order_relaxed)))
        return;
      slot_.lock.unlock();
      throw kInvalid;
    }

    Slot& slot_;
  };

  // One handle, checked: its slot, and how many handles of that slot had ended then, so that a
  // Writer made from it later writes to this handle or to none, even if the slot has been given out
  // again meanwhile. Holds no lock, so a call can check its handle first and then build its change.
  class Ticket {
   public:
    explicit Ticket(Handle handle) : Ticket(Checked(slotOf(handle))) {}

   private:
    friend class Locked;
    friend class Writer;
    friend class HandleTable;

    Ticket(Slot& slot, uint64_t ends) noexcept : slot_(&slot), ends_(ends) {}

    // Without the lock while nothing changes: the count was the same before and after the tag was
    // seen set, so the handle of that count was valid in between. A handle that ends or is given
    // out meanwhile is checked under the lock.
    static Ticket Checked(Slot& slot) {
      const uint64_t ends = slot.ends.load(std::memory_order_acquire);
      if (slot.tag.load(std::memory_order_acquire) == kTag &&
          slot.ends.load(std::memory_order_acquire) == ends)
        return Ticket(slot, ends);
      return Locked(slot, nullptr).ticket();
    }

    Slot* slot_;
    uint64_t ends_;
  };

  // The turn of one writer of a handle, for a change that is built from the object as it is: a
  // copy is taken under lock(), the change is made to it with no lock but the turn, and stored
  // under lock() again. So writers of one handle take turns, and lose none of each other's changes,
  // while its readers and its disposal wait for none of them. Hold no two turns, and lock no other
  // handle while holding one; lock() throws kInvalid once the handle of the ticket has ended, even
  // if the slot has been given out again.
  class Writer : vel::Noncopyable {
   public:
    explicit Writer(Handle handle) : Writer(Ticket(handle)) {}
    explicit Writer(const Ticket& ticket)
        : slot_(*ticket.slot_), turn_(slot_.writing), ends_(ticket.ends_) {
      const Guard guard(slot_.lock);
      slot_.isChanging = true;
    }
    ~Writer() {
      const Guard guard(slot_.lock);
      slot_.isChanging = false;
    }

    Locked lock() const { return Locked(slot_, &ends_); }

   private:
    Slot& slot_;
    const std::lock_guard<std::mutex> turn_;
    const uint64_t ends_;
  };

  // Stores into the handle of the ticket what `store` makes of its object, or throws kInvalid
  // once that handle has ended. For a change that is built without looking at the object, so it
  // needs no turn of its own: under the lock alone while no Writer holds the turn, or else in a
  // turn after that Writer's, whose change it follows. `store` only swaps, as under any lock.
  template <class Store>
  static void store(const Ticket& ticket, Store store) {
    {
      const Locked locked(*ticket.slot_, &ticket.ends_);
      if (!ticket.slot_->isChanging) return store(*locked);
    }
    const Writer writer(ticket);
    store(*writer.lock());
  }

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

  // Waits for a use in progress, but for no Writer's turn, and ends the handle. Of two threads, one
  // gets the object and the other kInvalid.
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
      slot->ends.store(slot->ends.load(std::memory_order_relaxed) + 1, std::memory_order_release);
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
