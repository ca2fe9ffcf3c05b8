#pragma once

#include <cstddef>
#include <utility>

namespace kq::vel {

// How the references of an IRefCounted object are counted.
struct RefCounting {
  static void add(auto& object) { object.addRef(); }
  static void drop(auto& object) { object.release(); }
};

// Owns one reference to a counted object.
template <class T, class Counting = RefCounting>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  // Takes a reference of its own, which is the first of a new IRefCounted object.
  explicit RefPtr(T* object) : object_(object) {
    if (object_) Counting::add(*object_);
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(other.detach()) {}
  template <class Derived>
  RefPtr(RefPtr<Derived, Counting> other) : object_(other.detach()) {}
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~RefPtr() { reset(); }

  // Takes over the caller's reference.
  static RefPtr adopt(T* object) {
    RefPtr result;
    result.object_ = object;
    return result;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void reset() {
    if (T* object = detach()) Counting::drop(*object);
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
