#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

#include "kq/vel/DLLAlloc.h"
#include "kq/vel/NumericCast.h"
#include "kq/vel/SafeInteger.h"
#include "kq/vel/Serialization.h"

namespace kq::vel {

// A growable array in the task allocator, so that it can be handed from module to module. Its size
// in bytes fits in 32 bits (else OutOfRange). An operation that throws leaves it as it was.
// `std::back_inserter` gives its appending iterator.
template <class T>
class Vector {
 public:
  using value_type = T;
  using size_type = uint32_t;
  using iterator = T*;
  using const_iterator = const T*;

  Vector() noexcept = default;
  Vector(const T* first, const T* last) : Vector(Capacity{NumericCast<uint32_t>(last - first)}) {
    last_ = std::uninitialized_copy(first, last, first_);
  }
  Vector(std::initializer_list<T> elements) : Vector(elements.begin(), elements.end()) {}
  Vector(const Vector& other) : Vector(other.begin(), other.end()) {}
  Vector(Vector&& other) noexcept { swap(other); }

  ~Vector() {
    clear();
    DLLFree(first_);
  }

  Vector& operator=(Vector other) noexcept {
    swap(other);
    return *this;
  }

  void swap(Vector& other) noexcept {
    std::swap(first_, other.first_);
    std::swap(last_, other.last_);
    std::swap(storageEnd_, other.storageEnd_);
  }

  uint32_t size() const noexcept { return static_cast<uint32_t>(last_ - first_); }
  uint32_t capacity() const noexcept { return static_cast<uint32_t>(storageEnd_ - first_); }
  bool empty() const noexcept { return first_ == last_; }

  T* data() noexcept { return first_; }
  const T* data() const noexcept { return first_; }
  T* begin() noexcept { return first_; }
  const T* begin() const noexcept { return first_; }
  T* end() noexcept { return last_; }
  const T* end() const noexcept { return last_; }

  // Unchecked.
  T& operator[](uint32_t index) noexcept { return first_[index]; }
  const T& operator[](uint32_t index) const noexcept { return first_[index]; }
  T& front() noexcept { return *first_; }
  const T& front() const noexcept { return *first_; }
  T& back() noexcept { return last_[-1]; }
  const T& back() const noexcept { return last_[-1]; }

  // Throws OutOfRange.
  T& at(uint32_t index) {
    if (index >= size()) ThrowOutOfRange(kBadIndex);
    return first_[index];
  }
  const T& at(uint32_t index) const {
    if (index >= size()) ThrowOutOfRange(kBadConstIndex);
    return first_[index];
  }

  // The element may be one of this vector's own.
  void push_back(const T& element) { emplace_back(element); }
  void push_back(T&& element) { emplace_back(std::move(element)); }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (last_ == storageEnd_) {
      growWith(T(std::forward<Args>(args)...));
    } else {
      constructLast(std::forward<Args>(args)...);
    }
    return back();
  }

  void pop_back() noexcept { std::destroy_at(--last_); }

  // Allocates exactly, and never shrinks.
  void reserve(uint32_t count) {
    if (count > capacity()) relocated(count).swap(*this);
  }

  // New elements are value-initialised. When one of them throws, those before it stay.
  void resize(uint32_t count) {
    reserve(count);
    while (size() > count) pop_back();
    while (size() < count) constructLast();
  }

  // Keeps the storage.
  void clear() noexcept {
    std::destroy(first_, last_);
    last_ = first_;
  }

  bool operator==(const Vector& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
  }

  // The binary form is a 32-bit count and then the elements. A size beyond 32 bits is reported as
  // the largest one.
  uint32_t serializedSize() const {
    return static_cast<uint32_t>(std::min<uint64_t>(fullSize(), UINT32_MAX));
  }

  // Writes nothing unless all of it fits.
  void serialize(uint8_t*& cursor, const uint8_t* end) const {
    EnsureWritable(fullSize(), cursor, end);
    Serialize(size(), cursor, end);
    for (const T& element : *this) Serialize(element, cursor, end);
  }

 private:
  static constexpr ThrowSite kBadConstIndex{"Vector", 762};
  static constexpr ThrowSite kBadIndex{"Vector", 773};

  enum class Capacity : uint32_t {};

  explicit Vector(Capacity capacity) {
    const auto count = static_cast<uint32_t>(capacity);
    if (count == 0) return;
    first_ = last_ = static_cast<T*>(DLLAlloc(SafeInteger(count) * sizeof(T)));
    storageEnd_ = first_ + count;
  }

  template <class... Args>
  void constructLast(Args&&... args) {
    ::new (static_cast<void*>(last_)) T(std::forward<Args>(args)...);
    ++last_;
  }

  // The elements in new storage. They are moved only if that can't fail half-way.
  Vector relocated(uint32_t count) {
    Vector result(Capacity{count});
    for (T& element : *this) result.constructLast(std::move_if_noexcept(element));
    return result;
  }

  // The new element exists before the old ones move, since it may be made from one of them.
  void growWith(T&& element) {
    SafeInteger count(capacity());
    std::ignore = count.tryTimesTwo();
    Vector grown = relocated(count + 1);
    grown.constructLast(std::move(element));
    swap(grown);
  }

  uint64_t fullSize() const {
    uint64_t total = sizeof(uint32_t);
    for (const T& element : *this) total += SerializedSize(element);
    return total;
  }

  T* first_ = nullptr;
  T* last_ = nullptr;
  T* storageEnd_ = nullptr;
};

// Reads what Vector::serialize writes. The storage grows with the elements actually read, so a
// false count costs no memory.
template <class T>
Vector<T> DeserializeVector(const uint8_t*& cursor, const uint8_t* end) {
  const uint8_t* next = cursor;
  const auto count = Deserialize<uint32_t>(next, end);
  EnsureReadable(count, next, end);  // No element takes less than a byte.
  Vector<T> elements;
  while (elements.size() < count) elements.push_back(Deserialize<T>(next, end));
  cursor = next;
  return elements;
}

}  // namespace kq::vel
