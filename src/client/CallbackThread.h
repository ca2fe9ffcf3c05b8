#pragma once

#include <cstdint>

#include "kq/vel/Noncopyable.h"

namespace kq::client {

// Marks the calling thread as inside a callback, and as the last one that was.
class CallbackScope : vel::Noncopyable {
 public:
  CallbackScope();
  ~CallbackScope();

 private:
  bool wasInCallback_;
};

bool IsInCallback() noexcept;

// 0 when there was none, or it has ended or been forgotten.
uint32_t LastCallbackThread() noexcept;
void ForgetLastCallbackThread() noexcept;

}  // namespace kq::client
