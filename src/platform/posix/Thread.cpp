#include "platform/Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <new>
#include <thread>

namespace kq::platform {

struct ThreadObject {
  ThreadMain main;
  void* argument;
  pthread_t thread{};
  uint32_t result = 0;
};

namespace {

void* RunThread(void* object) {
  auto* thread = static_cast<ThreadObject*>(object);
  thread->result = thread->main(thread->argument);
  return nullptr;
}

}  // namespace

// Every blocking export asks, so the system call is made once a thread.
uint32_t CurrentThreadId() noexcept {
  thread_local uint32_t id = 0;
  if (id == 0) id = static_cast<uint32_t>(gettid());
  return id;
}

uint32_t CurrentProcessId() noexcept { return static_cast<uint32_t>(getpid()); }

void SleepFor(uint32_t milliseconds) noexcept {
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t TickCount() noexcept {
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(elapsed / std::chrono::milliseconds(1));
}

ThreadHandle StartThread(ThreadMain main, void* argument) noexcept {
  std::unique_ptr<ThreadObject> thread(new (std::nothrow) ThreadObject{main, argument});
  if (!thread || pthread_create(&thread->thread, nullptr, RunThread, thread.get()) != 0)
    return nullptr;
  return thread.release();
}

uint32_t JoinThread(ThreadHandle thread) noexcept {
  const std::unique_ptr<ThreadObject> owned(thread);
  pthread_join(thread->thread, nullptr);
  return thread->result;
}

bool ThreadsOutliveLibraryStatics() noexcept { return true; }

ThreadEndHook::ThreadEndHook(Function function) noexcept {
  if (pthread_key_create(&slot_, onThreadEnd) == 0) function_ = function;
}

ThreadEndHook::~ThreadEndHook() {
  if (function_.exchange(nullptr)) pthread_key_delete(slot_);
}

bool ThreadEndHook::watchCurrentThread(Watch* watch) noexcept {
  return function_ && pthread_setspecific(slot_, watch ? watch : &own_) == 0;
}

void ThreadEndHook::forgetCurrentThread() noexcept {
  if (function_) pthread_setspecific(slot_, nullptr);
}

ThreadEndHook::Watch* ThreadEndHook::watchOfCurrentThread() const noexcept {
  return function_ ? static_cast<Watch*>(pthread_getspecific(slot_)) : nullptr;
}

void ThreadEndHook::onThreadEnd(void* watch) {
  Watch& watched = *static_cast<Watch*>(watch);
  if (const Function function = watched.hook->function_) function(watched);
}

}  // namespace kq::platform
