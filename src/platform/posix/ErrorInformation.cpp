#include "platform/ErrorInformation.h"

#include <pthread.h>

#include <memory>
#include <new>
#include <utility>

namespace kq::platform {
namespace {

// A key, unlike a thread_local object, is still usable in the destructors that run at exit.
pthread_key_t Slot() noexcept {
  static const pthread_key_t slot = [] {
    pthread_key_t key{};
    pthread_key_create(&key, [](void* value) { delete static_cast<ErrorInformation*>(value); });
    return key;
  }();
  return slot;
}

std::unique_ptr<ErrorInformation> Detach() noexcept {
  std::unique_ptr<ErrorInformation> information(
      static_cast<ErrorInformation*>(pthread_getspecific(Slot())));
  pthread_setspecific(Slot(), nullptr);
  return information;
}

}  // namespace

void SetErrorInformation(const ErrorInformation& information) noexcept {
  ClearErrorInformation();
  try {
    const auto* copy = new ErrorInformation(information);
    if (pthread_setspecific(Slot(), copy) != 0) delete copy;
  } catch (const std::bad_alloc&) {
    // The failure's result has to speak for itself.
  }
}

void ClearErrorInformation() noexcept { Detach(); }

std::optional<ErrorInformation> TakeErrorInformation() {
  const auto information = Detach();
  if (!information) return std::nullopt;
  return std::move(*information);
}

}  // namespace kq::platform
