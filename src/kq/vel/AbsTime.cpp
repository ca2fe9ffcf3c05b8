#include "kq/vel/AbsTime.h"

#include "kq/vel/Serialization.h"
#include "kq/vel/Tolerance.h"
#include "kq/vel/osdep/TimeConversion.h"

namespace kq::vel {
namespace {

double Fraction(AbsTime t) { return AbsTimeToDouble(AbsTime::fromParts(0, t.low)); }

}  // namespace

AbsTime AbsTime::now() { return osdep::GetCurrentAbsTime(); }

void AbsTime::serialize(uint8_t*& cursor, const uint8_t* end) const {
  uint32_t words[4];
  getWords(words[3], words[2], words[1], words[0]);
  uint8_t* next = cursor;
  for (const uint32_t word : words) Serialize(word, next, end);
  cursor = next;
}

void AbsTime::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  EnsureReadable(kSerializedSize, cursor, end);
  low = Deserialize<uint64_t>(cursor, end);
  high = Deserialize<int64_t>(cursor, end);
}

double AbsTimeToDouble(AbsTime t) {
  uint32_t words[4];
  Int128(t.magnitude()).getWords(words[3], words[2], words[1], words[0]);
  const double magnitude = words[0] * 0x1p-64 + words[1] * 0x1p-32 + words[2] + words[3] * 0x1p32;
  return t.isNegative() ? -magnitude : magnitude;
}

int64_t AbsTimeSecondsPart(AbsTime t) {
  return IsBelowOne(Fraction(t)) || t.high == INT64_MAX ? t.high : t.high + 1;
}

double AbsTimeFractionPart(AbsTime t) {
  const double fraction = Fraction(t);
  return IsBelowOne(fraction) ? fraction : 0.0;
}

}  // namespace kq::vel
