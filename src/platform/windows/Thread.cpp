#include "platform/Thread.h"

#include <process.h>
#include <windows.h>

namespace kq::platform {

uint32_t CurrentThreadId() noexcept { return GetCurrentThreadId(); }

uint32_t CurrentProcessId() noexcept { return GetCurrentProcessId(); }

void SleepFor(uint32_t milliseconds) noexcept { Sleep(milliseconds); }

uint32_t TickCount() noexcept { return GetTickCount(); }

ThreadHandle StartThread(ThreadMain main, void* argument) noexcept {
  return reinterpret_cast<ThreadHandle>(_beginthreadex(nullptr, 0, main, argument, 0, nullptr));
}

uint32_t JoinThread(ThreadHandle thread) noexcept {
  DWORD result = 0;
  WaitForSingleObject(thread, INFINITE);
  GetExitCodeThread(thread, &result);
  CloseHandle(thread);
  return result;
}

bool ThreadsOutliveLibraryStatics() noexcept { return false; }

ThreadEndHook::ThreadEndHook(Function function) noexcept : slot_(FlsAlloc(onThreadEnd)) {
  if (slot_ != FLS_OUT_OF_INDEXES) function_ = function;
}

// Freeing the slot calls back for the threads that still run, so the function goes first.
ThreadEndHook::~ThreadEndHook() {
  if (function_.exchange(nullptr)) FlsFree(slot_);
}

bool ThreadEndHook::watchCurrentThread(Watch* watch) noexcept {
  return function_ && FlsSetValue(slot_, watch ? watch : &own_);
}

void ThreadEndHook::forgetCurrentThread() noexcept {
  if (function_) FlsSetValue(slot_, nullptr);
}

ThreadEndHook::Watch* ThreadEndHook::watchOfCurrentThread() const noexcept {
  return function_ ? static_cast<Watch*>(FlsGetValue(slot_)) : nullptr;
}

void ThreadEndHook::onThreadEnd(void* watch) {
  if (!watch) return;
  Watch& watched = *static_cast<Watch*>(watch);
  if (const Function function = watched.hook->function_) function(watched);
}

}  // namespace kq::platform
