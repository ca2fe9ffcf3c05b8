#pragma once

#include <atomic>
#include <cstdint>

namespace kq::vel::osdep {

// A 32-bit count that any thread may change. Every change is a full barrier.
class AtomicCounter {
 public:
  constexpr explicit AtomicCounter(uint32_t value = 0) noexcept : value_(value) {}

  // Both return the new value.
  uint32_t increment() noexcept { return ++value_; }
  uint32_t decrement() noexcept { return --value_; }

  uint32_t get() const noexcept { return value_; }
  void set(int32_t value) noexcept { exchange(value); }

  // Both return the old value.
  uint32_t exchange(int32_t value) noexcept {
    return value_.exchange(static_cast<uint32_t>(value));
  }
  uint32_t compareExchange(uint32_t comparand, int32_t value) noexcept {
    value_.compare_exchange_strong(comparand, static_cast<uint32_t>(value));
    return comparand;
  }

  bool operator==(uint32_t other) const noexcept { return get() == other; }

  // Signed, so that a count that went below zero is not taken for a large one.
  bool operator>(int32_t other) const noexcept { return static_cast<int32_t>(get()) > other; }
  bool operator>=(int32_t other) const noexcept { return static_cast<int32_t>(get()) >= other; }

 private:
  std::atomic<uint32_t> value_;
};

}  // namespace kq::vel::osdep
