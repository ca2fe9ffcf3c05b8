#pragma once

#include <string_view>
#include <type_traits>

namespace kq::vel {

// The type of a parameter that only reads a text: a string view that accepts any string, view or
// literal, and takes a null pointer for the empty text. Like any string view it compares exactly,
// and need not end in a NUL.
template <class Char>
class TextView : public std::basic_string_view<Char> {
  using View = std::basic_string_view<Char>;

 public:
  constexpr TextView() noexcept = default;
  constexpr TextView(const Char* text) noexcept : View(text ? View(text) : View()) {}
  constexpr TextView(const Char* text, size_t length) noexcept : View(text, length) {}

  template <class Text>
  requires(std::is_convertible_v<const Text&, View> &&
           !std::is_convertible_v<const Text&, const Char*>) constexpr TextView(const Text&
                                                                                    text) noexcept
      : View(static_cast<View>(text)) {}
};

using AnsiView = TextView<char>;
using WideView = TextView<char16_t>;

}  // namespace kq::vel
