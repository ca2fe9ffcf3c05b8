#pragma once

#include <atomic>
#include <cstdint>
#include <tuple>
#include <utility>

#include "interfaces/HResult.h"
#include "kq/vel/Guid.h"
#include "kq/vel/RefPtr.h"

namespace kq {

// The root of the interfaces through which the library and its companions call each other. Their
// operations are in a fixed order, so none of them has a virtual destructor: Release destroys.
class IUnknown {
 public:
  static constexpr vel::Guid kId{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // Stores the interface `id` with a new reference, or null.
  virtual HResult QueryInterface(const vel::Guid& id, void** result) = 0;
  // Both return the new count.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct ComCounting {
  static void add(auto& object) { object.AddRef(); }
  static void drop(auto& object) { object.Release(); }
};

// Owns one reference to an object with IUnknown's operations.
template <class T>
using ComPtr = vel::RefPtr<T, ComCounting>;

// Asks `object` for the interface that `result` holds; `result` is null after a failure.
template <class Object, class Interface>
HResult Query(Object& object, ComPtr<Interface>& result) {
  void* found = nullptr;
  const HResult status = object.QueryInterface(Interface::kId, &found);
  result = ComPtr<Interface>::adopt(Succeeded(status) ? static_cast<Interface*>(found) : nullptr);
  return status;
}

// Implements IUnknown for an object with the given interfaces. The count is atomic and starts at
// 1, the creator's reference, so a constructor may hand out `this`.
template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HResult QueryInterface(const vel::Guid& id, void** result) override {
    if (!result) return hresult::kInvalidPointer;
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    *result = id == IUnknown::kId ? static_cast<First*>(this) : nullptr;
    ((*result = id == Interfaces::kId ? static_cast<Interfaces*>(this) : *result), ...);
    if (!*result) return hresult::kNoInterface;
    AddRef();
    return hresult::kOk;
  }

  uint32_t AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

  uint32_t Release() override {
    const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  std::atomic<uint32_t> references_ = 1;
};

template <class T, class... Arguments>
ComPtr<T> MakeComObject(Arguments&&... arguments) {
  return ComPtr<T>::adopt(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace kq
