#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace kq::ini {

// The order of items for which none is given.
struct CompareBytes {
  template <typename T>
  int operator()(const T& a, const T& b) const {
    static_assert(std::has_unique_object_representations_v<T>);
    return std::memcmp(&a, &b, sizeof(T));
  }
};

// A growable list whose positions count from 1. A comparison takes an item and a key, or two items,
// and gives a number with the sign of their difference.
template <typename T>
class ItemList {
 public:
  // As positions: the first and the last item, and for an insertion the two ends.
  static constexpr int32_t kFront = -1;
  static constexpr int32_t kEnd = 0;

  int32_t size() const { return static_cast<int32_t>(items_.size()); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // The item must exist.
  const T& get(int32_t position) const { return items_[indexOf(position)]; }

  // Null for a position without an item.
  const T* getPointer(int32_t position) const {
    const size_t index = indexOf(position);
    return index < items_.size() ? &items_[index] : nullptr;
  }

  void insert(int32_t position, T item) { items_.insert(gapAt(position), std::move(item)); }

  // Moves all items of the other list here.
  void splice(int32_t position, ItemList& other) {
    items_.insert(gapAt(position), std::make_move_iterator(other.items_.begin()),
                  std::make_move_iterator(other.items_.end()));
    other.clear();
  }

  // Goes after the items that equal it.
  template <typename Compare = CompareBytes>
  void insertInOrder(T item, Compare compare = {}) {
    const auto gap = std::partition_point(begin(), end(),
                                          [&](const T& each) { return compare(each, item) <= 0; });
    items_.insert(gap, std::move(item));
  }

  // The item must exist.
  void remove(int32_t position) { items_.erase(begin() + indexOf(position)); }
  void clear() { items_.clear(); }

  // The position of the first match from `start` on, or 0.
  template <typename Key, typename Compare = CompareBytes>
  int32_t find(const Key& key, int32_t start, Compare compare = {}) const {
    const auto first = begin() + std::min(indexOf(start), items_.size());
    const auto found =
        std::find_if(first, end(), [&](const T& each) { return compare(each, key) == 0; });
    return found == end() ? 0 : positionOf(found);
  }

  // The position of the first match in a sorted list, or 0.
  template <typename Key, typename Compare = CompareBytes>
  int32_t bisect(const Key& key, Compare compare = {}) const {
    const auto found =
        std::partition_point(begin(), end(), [&](const T& each) { return compare(each, key) < 0; });
    return found == end() || compare(*found, key) != 0 ? 0 : positionOf(found);
  }

  // Equal items keep their order.
  template <typename Compare = CompareBytes>
  void sort(Compare compare = {}) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const T& a, const T& b) { return compare(a, b) < 0; });
  }

 private:
  using Iterator = typename std::vector<T>::const_iterator;

  size_t indexOf(int32_t position) const {
    if (position == kFront) return 0;
    return (position == kEnd ? items_.size() : static_cast<size_t>(position)) - 1;
  }

  Iterator gapAt(int32_t position) const {
    return position == kEnd ? end() : begin() + indexOf(position);
  }

  int32_t positionOf(Iterator item) const { return static_cast<int32_t>(item - begin()) + 1; }

  std::vector<T> items_;
};

}  // namespace kq::ini
