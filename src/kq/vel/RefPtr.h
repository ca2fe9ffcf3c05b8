#pragma once

#include <utility>

namespace kq::vel {

// Owns one reference to an IRefCounted object.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  // Takes a reference of its own, which is the first of a new object.
  explicit RefPtr(T* object) : object_(object) {
    if (object_) object_->addRef();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(other.detach()) {}
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~RefPtr() { reset(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void reset() {
    if (T* object = detach()) object->release();
  }
  // Hands the reference to the caller.
  T* detach() { return std::exchange(object_, nullptr); }
  // The place for a call to store a new reference.
  T** put() {
    reset();
    return &object_;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace kq::vel
