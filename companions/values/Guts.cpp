#include "values/Guts.h"

#include <cmath>

namespace kq::values {

std::weak_ordering TotalOrder(const VarData& a, const VarData& b) {
  if (const int32_t order = a.compare(b); order != 0 || !a.is(VarDataType::Number)) {
    return order <=> 0;
  }
  return std::isnan(a.toDouble()) <=> std::isnan(b.toDouble());
}

}  // namespace kq::values
