/*
 * Keeps a per-thread flag for being inside a callback and one shared id of the last thread to
 * enter one, cleared when that thread ends.
 */
#include "client/CallbackThread.h"

#include <atomic>
#include <utility>

#include "platform/Thread.h"

namespace kq::client {
namespace {

thread_local bool isInCallback = false;
std::atomic<uint32_t> lastCallbackThread = 0;

void OnThreadEnd(platform::ThreadEndHook::Watch&) {
  uint32_t ending = platform::CurrentThreadId();
  // Clears the id only while it still names the ending thread, so a later callback on another
  // thread keeps its own.
  lastCallbackThread.compare_exchange_strong(ending, 0);
}

}  // namespace

CallbackScope::CallbackScope() {
  const uint32_t thread = platform::CurrentThreadId();
  if (lastCallbackThread != thread) {
    // Never deleted, so a thread that ends during static destruction still finds the hook.
    static auto& hook = *new platform::ThreadEndHook(OnThreadEnd);
    hook.watchCurrentThread();
    lastCallbackThread = thread;
  }
  wasInCallback_ = std::exchange(isInCallback, true);
}

CallbackScope::~CallbackScope() { isInCallback = wasInCallback_; }

bool IsInCallback() noexcept { return isInCallback; }

uint32_t LastCallbackThread() noexcept {
  return isInCallback ? platform::CurrentThreadId() : lastCallbackThread.load();
}

void ForgetLastCallbackThread() noexcept { lastCallbackThread = 0; }

}  // namespace kq::client
