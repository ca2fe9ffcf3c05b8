#include "kq/vel/Int128.h"

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel {
namespace {

Int128 WithSign(UInt128 magnitude, bool negative) {
  return negative ? -Int128(magnitude) : Int128(magnitude);
}

}  // namespace

UInt128 UInt128::operator*(UInt128 other) const {
  const UInt128 fractions = fromBits(Bits{low} * other.low);
  const uint64_t roundUp = fractions.low >> 63;
  return fromBits((Bits{high * other.high} << 64) + Bits{high} * other.low +
                  Bits{low} * other.high + fractions.high + roundUp);
}

UInt128 UInt128::divide(UInt128 dividend, UInt128 divisor, UInt128* remainder) {
  if (divisor.isZero()) throw WithLocation(InvalidArgument2("division by zero"));

  Bits quotient = 0;
  if (divisor.low == 0) {
    quotient = dividend.bits() / divisor.high;
  } else {
    // The whole part at once, then the fraction by long division.
    quotient = dividend.bits() / divisor.bits();
    Bits rest = dividend.bits() % divisor.bits();
    for (int bit = 0; bit < 64; ++bit) {
      const bool carry = (rest >> 127) != 0;
      rest <<= 1;
      quotient <<= 1;
      if (carry || rest >= divisor.bits()) {
        rest -= divisor.bits();
        quotient |= 1;
      }
    }
  }
  if (remainder) *remainder = dividend - fromBits(quotient) * divisor;
  return fromBits(quotient);
}

Int128 Int128::operator*(Int128 other) const {
  return WithSign(magnitude() * other.magnitude(), isNegative() != other.isNegative());
}

Int128 Int128::divide(Int128 dividend, Int128 divisor, Int128* remainder) {
  UInt128 rest;
  const UInt128 quotient =
      UInt128::divide(dividend.magnitude(), divisor.magnitude(), remainder ? &rest : nullptr);
  if (remainder) *remainder = WithSign(rest, dividend.isNegative());
  return WithSign(quotient, dividend.isNegative() != divisor.isNegative());
}

}  // namespace kq::vel
