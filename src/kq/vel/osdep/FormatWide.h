#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <variant>

#include "kq/vel/TextView.h"

namespace kq::vel::osdep {

// One argument of FormatWide. It knows its type, so a format can't read the wrong one.
struct FormatArgument {
  struct Integer {
    int64_t asSigned;
    uint64_t asUnsigned;
  };

  template <std::integral T>
  FormatArgument(T number)
      : value(Integer{static_cast<std::make_signed_t<decltype(+number)>>(number),
                      static_cast<std::make_unsigned_t<decltype(+number)>>(number)}) {}
  FormatArgument(double number) : value(number) {}
  FormatArgument(const std::convertible_to<WideView> auto& text) : value(WideView(text)) {}

  std::variant<Integer, double, WideView> value;
};

uint32_t FormatWideList(std::span<char16_t> buffer, WideView format,
                        std::span<const FormatArgument> arguments);

// Formats like printf, with wide text for %s and %c. What doesn't fit the buffer is cut off, and a
// NUL follows; returns the length before it. Throws InvalidArgument when a conversion is unknown or
// has no argument of its kind.
template <class... Arguments>
uint32_t FormatWide(std::span<char16_t> buffer, WideView format, const Arguments&... arguments) {
  return FormatWideList(
      buffer, format,
      std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

}  // namespace kq::vel::osdep
