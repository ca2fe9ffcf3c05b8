#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "interfaces/Qcs.h"
#include "interfaces/SupportErrorInfo.h"

namespace kq::database {

// A failure, with its result and a description for the user.
class Error : public std::runtime_error {
 public:
  Error(HResult result, const std::string& description)
      : std::runtime_error(description), result_(result) {}

  HResult result() const { return result_; }

 private:
  HResult result_;
};

// A request that was turned down before it changed anything, so that its transaction may go on.
class Refusal : public Error {
 public:
  using Error::Error;
};

// Refuses a null argument.
template <class T>
T& Required(T* argument) {
  if (!argument) throw Refusal(hresult::kInvalidPointer, "An argument is null.");
  return *argument;
}

// The place for a pointer that is handed out, which is null until then.
template <class T>
T*& Cleared(T** result) {
  return Required(result) = nullptr;
}

// Leaves the exception that is being handled as the thread's error information, and returns its
// result.
HResult ReportCurrentException(const vel::Guid& interfaceId) noexcept;

// The frame of each operation of an interface. A body without a result succeeds with kOk.
template <class Interface, class Body>
HResult Operation(Body body) noexcept {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return hresult::kOk;
    } else {
      return body();
    }
  } catch (...) {
    return ReportCurrentException(Interface::kId);
  }
}

// An object all of whose operations run in that frame.
template <class... Interfaces>
class ReportingObject : public ComObject<Interfaces..., ISupportErrorInfo> {
 public:
  HResult InterfaceSupportsErrorInfo(const vel::Guid& id) override {
    return ((id == Interfaces::kId) || ...) ? hresult::kOk : hresult::kFalse;
  }
};

}  // namespace kq::database
