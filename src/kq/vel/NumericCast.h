#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "kq/vel/exception/Exception.h"

namespace kq::vel {

// `value` as a `To`. Throws OutOfRange when `To` can't hold it.
template <std::integral To, std::integral From>
constexpr To NumericCast(From value) {
  constexpr ThrowSite kOutsideRange{"NumericCast", 67};
  constexpr ThrowSite kNegativeToUnsigned{"NumericCast", 92};
  constexpr ThrowSite kUnsignedAboveInt32{"NumericCast", 112};
  constexpr bool kUnsignedToInt32 =
      std::is_unsigned_v<From> && std::is_signed_v<To> && sizeof(To) == sizeof(int32_t);

  // The promotion admits the character types, which the standard's comparisons refuse.
  if (std::in_range<To>(+value)) return static_cast<To>(value);
  if (std::is_unsigned_v<To> && std::cmp_less(+value, 0)) ThrowOutOfRange(kNegativeToUnsigned);
  ThrowOutOfRange(kUnsignedToInt32 ? kUnsignedAboveInt32 : kOutsideRange);
}

}  // namespace kq::vel
