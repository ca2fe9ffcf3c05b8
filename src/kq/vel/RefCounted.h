#pragma once

#include <cstdint>

#include "kq/vel/DLLAlloc.h"
#include "kq/vel/osdep/AtomicCounter.h"

namespace kq::vel {

// An object that lives while it has references. A new one has none: its creator adds the first
// before handing it out. Both operations return the new count.
class IRefCounted {
 public:
  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;

 protected:
  ~IRefCounted() = default;
};

// The base of the reference-counted interface I.
template <class I>
class RefCountedInterface : public IRefCounted {
 protected:
  ~RefCountedInterface() = default;
};

// Counts atomically, and keeps the object in the task allocator so that any module may free it.
class RefCountedThreadSafePolicy : public DLLAlloced {
 public:
  RefCountedThreadSafePolicy() = default;
  virtual ~RefCountedThreadSafePolicy() = default;

  // References belong to an object, not to its value, so the count is never copied.
  RefCountedThreadSafePolicy(const RefCountedThreadSafePolicy& /*other*/) noexcept {}
  RefCountedThreadSafePolicy& operator=(const RefCountedThreadSafePolicy& /*other*/) noexcept {
    return *this;
  }

  uint32_t addRef() { return count_.increment(); }

  uint32_t release() {
    const uint32_t remaining = count_.decrement();
    if (remaining == 0) delete this;
    return remaining;
  }

 private:
  osdep::AtomicCounter count_{0};
};

// Gives the interface I the counting and the deletion of a policy.
template <class I, class Policy>
class RefCountedImplementation : public I, public Policy {
 public:
  uint32_t addRef() override { return Policy::addRef(); }
  uint32_t release() override { return Policy::release(); }
};

}  // namespace kq::vel
