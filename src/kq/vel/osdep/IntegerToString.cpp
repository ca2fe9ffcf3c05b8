/*
 * Turns an unsigned number into text by dividing digits off from the lowest up, so the buffer is
 * filled from its end.
 */
#include "kq/vel/osdep/IntegerToString.h"

#include <iterator>
#include <limits>

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kUnsupportedBase{"IntegerToString", 33};
constexpr ThrowSite kZeroBase{"IntegerToString", 53};

constexpr std::u16string_view kDigits = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

WideString IntegerToString(uint64_t value, uint32_t base) {
  if (base == 0) throw WithLocation(UnableToConvert(), kZeroBase);
  if (base < 2 || base > kDigits.size()) throw WithLocation(UnableToConvert(), kUnsupportedBase);

  // Base 2 needs the most room, 64 digits.
  char16_t digits[std::numeric_limits<uint64_t>::digits];
  char16_t* first = std::end(digits);
  // Tests after the first digit, so that 0 gives one digit and not an empty text.
  do {
    *--first = kDigits[value % base];
    value /= base;
  } while (value != 0);
  return {first, std::end(digits)};
}

}  // namespace kq::vel::osdep
