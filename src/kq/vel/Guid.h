#pragma once

#include <array>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

#include "kq/vel/StringBase.h"

namespace kq::vel {

// A 16-byte identifier in the layout of a Windows GUID. Its default value, which is not zero, means
// "not set". The text form is {5DCB1616-8ADE-4496-8D70-895D84034A17}.
struct Guid {
  constexpr Guid() noexcept
      : Guid(0x5DCB1616, 0x8ADE, 0x4496, {0x8D, 0x70, 0x89, 0x5D, 0x84, 0x03, 0x4A, 0x17}) {}
  constexpr Guid(uint32_t data1, uint16_t data2, uint16_t data3,
                 std::array<uint8_t, 8> data4) noexcept
      : Data1(data1), Data2(data2), Data3(data3), Data4(data4) {}
  explicit Guid(WideView text) : Guid() { parse(text); }

  constexpr bool isDefault() const noexcept { return *this == Guid(); }
  constexpr void swap(Guid& other) noexcept { std::swap(*this, other); }

  // Takes a new random value. Throws InitializationFailure.
  void generate();

  // Accepts digits in either case. Throws BadGuidString, and then keeps its value.
  void parse(WideView text);
  WideString toString() const;

  constexpr bool operator==(const Guid&) const noexcept = default;
  // The order of the bytes in memory, which is not that of the text.
  std::strong_ordering operator<=>(const Guid& other) const noexcept;

  // The binary form is the 16 bytes in memory.
  constexpr uint32_t serializedSize() const noexcept { return sizeof(Guid); }
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  std::array<uint8_t, 8> Data4;
};

static_assert(sizeof(Guid) == 16);

// The pieces of the text form. The readers advance the cursor and throw BadGuidString.
uint8_t ReadHexDigit(const char16_t*& cursor);
void ReadExpected(char16_t expected, const char16_t*& cursor);
void AppendHexByte(uint8_t byte, WideString& text);

// Reads two digits for each byte of T.
template <std::unsigned_integral T>
T ReadHex(const char16_t*& cursor) {
  T number = 0;
  for (size_t i = 0; i < 2 * sizeof(T); ++i)
    number = static_cast<T>(number << 4 | ReadHexDigit(cursor));
  return number;
}

}  // namespace kq::vel
