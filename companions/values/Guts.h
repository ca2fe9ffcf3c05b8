#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>

#include "interfaces/Unknown.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::values {

// The base of every kind of guts. `Self` has `std::weak_ordering order(const Self&) const`.
template <class Self, class... Interfaces>
class Guts : public ComObject<Interfaces...> {
 public:
  int32_t compare(const IVarDataGuts& other) const override {
    const auto* peer = dynamic_cast<const Self*>(&other);
    if (!peer) throw TypeErrorException();
    const std::weak_ordering order = static_cast<const Self*>(this)->order(*peer);
    return std::is_gt(order) - std::is_lt(order);
  }
};

// VarData::compare made total, as the keys of a map need it: a NaN equals a NaN and follows every
// other number.
std::weak_ordering TotalOrder(const VarData& a, const VarData& b);

// Element by element; a prefix comes first.
template <class Range, class Order>
std::weak_ordering RangeOrder(const Range& a, const Range& b, Order order) {
  return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), order);
}

}  // namespace kq::values
