/*
 * Checks how VarData values of every kind in one sorted list compare, serve as dictionary keys,
 * and turn into a truth and a number. Ascending builds that list anew for each call, so equal
 * values from two calls share no storage and can only match by content.
 */
#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/VarData.h"
#include "quarn/hxstatic/VarDataSamples.h"

namespace kq::test {
namespace {

using V = VarData;
using vel::AbsTime;

// Each call makes new guts.
std::vector<V> Ascending() {
  // The position in this list is the expected order, so a new sample must go in its sorted place.
  // NaN follows infinity, "B" comes before "a" and "a" before the same text with a zero byte
  // added. Bytes count as unsigned, so {1, 2} comes before {0x80} despite its length.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  return {
      V(),
      V(-kInfinity),
      V(1.0),
      V(kInfinity),
      V(kNaN),
      V(""),
      V("B"),
      V("a"),
      V("a\0", 2),
      V("\xE9"),
      V(u"a"),
      V(u"\u0100"),
      RawOf({1, 2}),
      RawOf({0x80}),
      V::newCell(0, 0, V()),
      V::newCell(1, 2, V(1.0)),
      V::newCell(1, 2, V(kNaN)),
      V::newCell(2, 1, V()),
      V::newDictionary(),
      DictionaryOf({{V(1.0), V(1.0)}}),
      DictionaryOf({{V(1.0), V(2.0)}}),
      DictionaryOf({{V(2.0), V()}}),
      V::newTimestamp(AbsTime(-0.5)),
      V::newTimestamp(AbsTime(0.25)),
      Changed(V(false), VarDataType::GXVariant),
      Changed(V(true), VarDataType::GXVariant),
      V(vel::FlexData()),
      V(vel::FlexData(int8_t{1})),
      V(vel::FlexData(int8_t{2})),
      VectorOf({}),
      VectorOf({V(1.0)}),
      VectorOf({V(1.0), V()}),
      VectorOf({V(kNaN)}),
  };
}

TEST(Guts, CompareByContentInATotalOrder) {
  const std::vector<V> left = Ascending();
  const std::vector<V> right = Ascending();
  for (size_t i = 0; i < left.size(); ++i) {
    for (size_t j = 0; j < right.size(); ++j) {
      // The expected result is -1, 0 or 1: for i = 2 and j = 5 it is 0 - 1. On the diagonal it is
      // 0, for NaN as well.
      EXPECT_EQ(VectorOf({left[i]}).compare(VectorOf({right[j]})), (i > j) - (i < j))
          << i << " against " << j;
    }
  }
}

TEST(Guts, ADictionaryIteratesInKeyOrder) {
  V dictionary = V::newDictionary();
  const std::vector<V> keys = Ascending();
  // Inserted from last to first, so iteration in ascending order can't be mere insertion order.
  std::for_each(keys.rbegin(), keys.rend(),
                [&](const V& key) { dictionary.insert(key, V(false)); });
  // These keys equal the ones already there, so each must replace a value and add no entry.
  for (const V& key : Ascending()) dictionary.insert(key, V(true));

  // Must hold before the loop, which moves through keys by one for each entry.
  ASSERT_EQ(dictionary.count(), keys.size());
  auto expected = keys.begin();
  for (const auto [key, value] : dictionary) {
    EXPECT_EQ(Form(key), Form(*expected++));
    EXPECT_EQ(value, V(true));
  }
}

TEST(Guts, HaveATruthAndANumericValue) {
  vel::FlexData variant;
  variant.setVariant(vel::FlexData(INT64_MIN));
  // Truth and number are separate: the raw byte 0 is true yet counts as 0. "12:00:00" is half a
  // day, thus 0.5. A vector speaks through its first element, so {0, 4} is false and 0.
  const std::tuple<V, bool, double> cases[] = {
      {V(" -1.5e2 "), true, -150},
      {V(u"0x1F"), true, 31},
      {V("0"), false, 0},
      {V("12:00:00"), true, 0.5},
      {V("YES"), true, 1},
      {V(u"off"), false, 0},
      {V("pump"), false, 0},
      {RawOf({0}), true, 0},
      {V::newCell(1, 2, V(3.0)), true, 3},
      {VectorOf({V(0.0), V(4.0)}), false, 0},
      {VectorOf({V("4")}), true, 4},
      {V::newDictionary(), false, 0},
      {DictionaryOf({{V(), V()}}), true, 0},
      {V::newTimestamp(AbsTime(-2.5)), true, -2.5},
      {Changed(V(2.5), VarDataType::GXVariant), true, 2.5},
      {V(vel::FlexData(2.5F)), true, 2.5},
      {V(variant), true, -0x1p63},
      {V(vel::FlexData()), false, 0},
  };
  for (const auto& [value, truth, number] : cases) {
    EXPECT_EQ(value.toBool(), truth) << Form(value);
    EXPECT_EQ(value.toDouble(), number) << Form(value);
  }
}

}  // namespace
}  // namespace kq::test
