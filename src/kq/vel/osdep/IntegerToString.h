#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "kq/vel/StringBase.h"

namespace kq::vel::osdep {

// Upper-case digits, with no prefix or padding. A base outside 2 to 36 throws UnableToConvert.
WideString IntegerToString(uint64_t value, uint32_t base = 10);

// A negative value has a minus sign in base 10; in any other it is printed as its two's complement.
template <std::integral T>
WideString IntegerToString(T value, uint32_t base = 10) {
  if constexpr (std::is_signed_v<T>) {
    if (value < 0 && base == 10) return u"-" + IntegerToString(0 - static_cast<uint64_t>(value));
  }
  return IntegerToString(uint64_t{static_cast<std::make_unsigned_t<T>>(value)}, base);
}

}  // namespace kq::vel::osdep
