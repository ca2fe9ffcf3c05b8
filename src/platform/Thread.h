#pragma once

#include <atomic>
#include <cstdint>

namespace kq::platform {

// Never 0, and different for all threads that live at the same time.
uint32_t CurrentThreadId() noexcept;
uint32_t CurrentProcessId() noexcept;

// 0 only lets another thread that is ready run first, and is no way to wait: a thread of a higher
// priority goes on at once.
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

// Whether a process's other threads may still run while the statics of a library are destroyed at
// its end. Windows ends them first.
bool ThreadsOutliveLibraryStatics() noexcept;

// Calls a function on each watched thread when that thread ends, whoever started it. The calls
// stop with the hook's destruction, so a static hook lets its module be unloaded safely.
class ThreadEndHook {
 public:
  // What a thread is watched with: the hook, and whatever its watcher keeps beside it for that
  // thread. The system holds it, so it can be found again while thread-local storage is being torn
  // down, and can no longer be found once the thread's function has been called with it.
  struct Watch {
    ThreadEndHook* hook;
  };
  using Function = void (*)(Watch& watch);

  explicit ThreadEndHook(Function function) noexcept;
  ThreadEndHook(const ThreadEndHook&) = delete;
  ThreadEndHook& operator=(const ThreadEndHook&) = delete;
  ~ThreadEndHook();

  // Cheap, and harmless to repeat. The function is given `watch`, whose hook must be this one, or
  // else one of this hook's own. False if the system can't watch this thread.
  bool watchCurrentThread(Watch* watch = nullptr) noexcept;
  void forgetCurrentThread() noexcept;
  // This thread's watch, or null.
  Watch* watchOfCurrentThread() const noexcept;

 private:
  static void onThreadEnd(void* watch);

  std::atomic<Function> function_;  // Null while there is no slot.
  uint32_t slot_ = 0;
  Watch own_{this};
};

}  // namespace kq::platform
