#pragma once

#include <atomic>
#include <cstdint>

namespace kq::platform {

// Never 0, and different for all threads that live at the same time.
uint32_t CurrentThreadId() noexcept;

void SleepFor(uint32_t milliseconds) noexcept;

// Milliseconds on a clock that is never set. It wraps after 49 days, so only differences count.
uint32_t TickCount() noexcept;

struct ThreadObject;
using ThreadHandle = ThreadObject*;
using ThreadMain = uint32_t (*)(void* argument);

// Null when no thread can be started.
ThreadHandle StartThread(ThreadMain main, void* argument) noexcept;

// Waits for the thread's end, frees the handle and returns what its main function returned.
uint32_t JoinThread(ThreadHandle thread) noexcept;

// Calls a function on each watched thread when that thread ends, whoever started it. The calls
// stop with the hook's destruction, so a static hook lets its module be unloaded safely.
class ThreadEndHook {
 public:
  using Function = void (*)();

  explicit ThreadEndHook(Function function) noexcept;
  ThreadEndHook(const ThreadEndHook&) = delete;
  ThreadEndHook& operator=(const ThreadEndHook&) = delete;
  ~ThreadEndHook();

  // Cheap, and harmless to repeat. False if the system can't watch this thread.
  bool watchCurrentThread() noexcept;
  void forgetCurrentThread() noexcept;

 private:
  static void onThreadEnd(void* hook);

  std::atomic<Function> function_;  // Null while there is no slot.
  uint32_t slot_ = 0;
};

}  // namespace kq::platform
