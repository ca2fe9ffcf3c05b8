#pragma once

#include <cstdint>
#include <string_view>

// What each display format shows.
struct DisplayFormat {
  enum class Kind {
    General,      // `digits` significant digits, with an exponent where that is shorter
    Fixed,        // `digits` decimals
    Exponent,     // `digits` decimals and an exponent
    Padded,       // a whole number of at least `digits` characters
    Hours,        // days as hours with `digits` decimals
    Minutes,      // likewise
    Seconds,      // likewise
    Hexadecimal,  // at least `digits` digits
    Elapsed,      // `layout`, then `digits` decimals of the second
    TimeOfDay,    // likewise
    Date,         // `layout`
  };

  const char* name;
  Kind kind;
  int digits;
  // Y is the year and y its last two digits, m the month, d the day; H, M and S are the hour,
  // minute and second, of which the first in an elapsed time also holds all that is larger. Any
  // other character stands for itself.
  std::string_view layout = {};
};

// An index that does not exist gives the general format.
const DisplayFormat& DisplayFormatAt(uint32_t index);
