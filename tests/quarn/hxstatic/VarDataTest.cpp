#include "quarn/hxstatic/VarData.h"

#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FlexData.h"
#include "quarn/hxstatic/VarDataSamples.h"

namespace kq::test {
namespace {

using Format = VarDataNumberFormat;
using Type = VarDataType;
using V = VarData;

TEST(VarData, PlainKindsHaveTheirTypeWordTruthAndNumber) {
  const struct {
    V value;
    uint32_t typeWord;
    bool truth;
    double number;
  } cases[] = {
      {V(), 1, false, 0},
      {V(true), 2, true, 1},
      {V(7U), 3, true, 7},
      {V(-0.0), 3, false, 0},
      {V(-2.0, Format::Int16), 0x20003, true, -2},
      {V::Bits32(0xFFFFFFFF), 0x80003, true, 4294967295.0},
      {Made(&V::setInt32, -5), 3, true, -5},
      {Made(&V::setDateTime, 129'600'000'000'000), 4, true, 1.5},
      {V::newReserved8(), 8, false, 0},
      {V::newReserved11(), 11, false, 0},
      {Made(&V::setOpaque32, 7), 13, true, 0},
      {Made(&V::setUInt64, MakeUInt64(0x80000000, 0)), 17, true, 0x1p63},
  };
  for (const auto& [value, typeWord, truth, number] : cases) {
    SCOPED_TRACE(Form(value));
    EXPECT_EQ(value.typeWord(), typeWord);
    EXPECT_EQ(value.toBool(), truth);
    EXPECT_EQ(value.toDouble(), number);
    EXPECT_EQ(value.count(), 0U);
  }
}

TEST(VarData, KindsWithoutGutsAreEmpty) {
  for (const V& value : {V(""), V(static_cast<const char*>(nullptr), 3), V(u""), V(u"x", 0),
                         V::newRaw(nullptr, 3), VectorOf({}), V::newCell(0, 0, V())}) {
    SCOPED_TRACE(Form(value));
    EXPECT_EQ(value.count(), 0U);
    EXPECT_FALSE(value.toBool());
    EXPECT_EQ(value.toDouble(), 0.0);
    EXPECT_EQ(value, Changed({}, value.type()));
  }
  EXPECT_STREQ(V("").getAnsiChars(), "");
  EXPECT_TRUE(V::newCell(0, 0, V()).tryGetCell()->value.isNull());
}

TEST(VarData, TypedAccessGivesBackWhatWasStored) {
  EXPECT_EQ(V("a\0b", 3).toAnsiString().view(), std::string_view("a\0b", 3));
  const V wide(u"\u20ACx");
  const char16_t* units = nullptr;
  ASSERT_TRUE(wide.getUnicodeChars(units));
  EXPECT_EQ(std::u16string(units), u"\u20ACx");
  EXPECT_EQ(Hex(*RawOf({1, 0, 2}).tryGetRaw()), "01 00 02");

  const V::Cell cell = *V::newCell(1, 2, V("x")).tryGetCell();
  EXPECT_EQ(std::pair(cell.first, cell.second), (std::pair<uint16_t, uint16_t>(1, 2)));
  EXPECT_EQ(cell.value, V("x"));

  const auto time = vel::AbsTime::fromParts(-3, 5);
  EXPECT_EQ(V::newTimestamp(time).tryGetTimestamp(), time);
  EXPECT_EQ(V::newTimeValue(time).tryGetTimeValue(), time);
  EXPECT_EQ(V(3.7, Format::Bits32).tryGetBits32(), 3U);
  EXPECT_EQ(V(-3.7).toInt64(), -3);

  V flag(false);
  flag.negate();
  EXPECT_EQ(flag.tryGetBool(), true);
}

TEST(VarData, TypedAccessRefusesOtherKinds) {
  V number(1.0);
  EXPECT_FALSE(number.tryGetBool() || number.tryGetBits32() || number.tryGetDateTime() ||
               number.tryGetUInt64() || number.tryGetRaw() || number.tryGetCell() ||
               number.getAnsiChars());
  EXPECT_FALSE(V::newTimeValue({}).tryGetTimestamp() || V::newTimestamp({}).tryGetTimeValue());
  EXPECT_THROW(number.getOpaque32(), TypeErrorException);
  EXPECT_THROW(number.getRaw(), TypeErrorException);
  EXPECT_THROW(number.asFlexData(), TypeErrorException);
  EXPECT_THROW(number.plainValue(), TypeErrorException);
  EXPECT_THROW(V(u"x").toAnsiString(), TypeErrorException);
  EXPECT_THROW(V("x").toUnicodeString(), TypeErrorException);
  EXPECT_THROW(number.insert(V(), V()), TypeErrorException);
  EXPECT_THROW(VectorOf({number}).begin(), TypeErrorException);
}

TEST(VarData, SharesGutsOnCopyAndHandsThemOverOnMove) {
  vel::FlexData flex(1.5);
  const uint8_t* buffer = flex.bufferBegin();
  V first(std::move(flex));
  const V copy = first;
  V moved = std::move(first);
  EXPECT_TRUE(first.isNull());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(copy.asFlexData()->bufferBegin(), buffer);
  EXPECT_EQ(moved.asFlexData()->bufferBegin(), buffer);
}

TEST(VarData, TakesANewValueFromItsOwnContents) {
  V value = DictionaryOf({{V(1.0), V("a text too long to be held in place")}});
  const V& self = value;
  value = self;
  value = value.find(V(1.0));
  value.setAnsiString(value.getAnsiChars() + 2);
  EXPECT_EQ(value, V("text too long to be held in place"));
}

TEST(VarData, ComparesByTypeCodeAndThenByValue) {
  EXPECT_EQ(V(1.0).compare(V(1.0, Format::Int32)), 0);
  EXPECT_EQ(V(true).compare(V(0.0)), -1);
  EXPECT_EQ(V("a").compare(V()), 0x1005 - 1);
  EXPECT_EQ(V(true).compare(V(false)), 1);
  EXPECT_EQ(V(-2.0).compare(V(1.0)), -1);
  EXPECT_EQ(V(kNaN).compare(V(1.0)), 0);
  EXPECT_EQ(Made(&V::setUInt64, UINT64_MAX).compare(Made(&V::setUInt64, 1)), 1);
  EXPECT_EQ(V("").compare(V("a")), -1);
}

TEST(VarData, BecomesAVectorWhenAnElementIsSet) {
  V value(5.0);
  value.setElement(2, V("x"));
  EXPECT_EQ(value, VectorOf({V(5.0), V(), V("x")}));
  EXPECT_TRUE(value.elementAt(3).isNull());
  EXPECT_TRUE(V(5.0).elementAt(0).isNull());
}

TEST(VarData, RefusesAnAbsurdIndexAndStaysAsItWas) {
  for (const V& before : {V(5.0), VectorOf({V(1.0), VectorOf({V(2.0)})})}) {
    V value = before;
    EXPECT_THROW(value.setElement(UINT32_MAX, V()), vel::OutOfRange);
    EXPECT_THROW(value.setElement(1, 1U << 30, V(1.0)), vel::OutOfRange);
    EXPECT_THROW(value.setElement(1U << 30, 0, V(1.0)), vel::OutOfRange);
    EXPECT_EQ(value, before);
  }
}

TEST(VarData, StoresACellUnlessItIsEqualAndNotNaN) {
  V table = VectorOf({VectorOf({V(1.0)})});
  table.setElement(0, 0, V(1.0, Format::Int8));
  EXPECT_EQ(table.elementAt(0, 0).numberFormat(), Format::Double);
  table.setElement(0, 0, V(kNaN));
  EXPECT_TRUE(std::isnan(table.elementAt(0, 0).toDouble()));
  table.setElement(0, 0, V(2.0));
  table.setElement(1, 1, V(3.0));
  EXPECT_EQ(table, VectorOf({VectorOf({V(2.0)}), VectorOf({V(), V(3.0)})}));
}

TEST(VarData, ChangesDoNotShowInCopies) {
  const V table = VectorOf({VectorOf({V(1.0)})});
  const std::string tableForm = Form(table);
  V(table).setElement(0, V());
  V(table).setElement(0, 0, V(2.0));
  EXPECT_EQ(Form(table), tableForm);

  const V dictionary = DictionaryOf({{V(1.0), V(2.0)}});
  const std::string dictionaryForm = Form(dictionary);
  V(dictionary).insert(V(1.0), V());
  V(dictionary).erase(V(1.0));
  V{dictionary}[V(1.0)].clear();
  EXPECT_EQ(Form(dictionary), dictionaryForm);
}

TEST(VarData, AContainerStoredInItselfIsASnapshot) {
  V vector = VectorOf({V(1.0)});
  vector.setElement(1, vector);
  EXPECT_EQ(vector, VectorOf({V(1.0), VectorOf({V(1.0)})}));

  V dictionary = V::newDictionary();
  dictionary.insert(dictionary, dictionary);
  EXPECT_EQ(dictionary, DictionaryOf({{V::newDictionary(), V::newDictionary()}}));
}

TEST(VarData, CopiesOnOtherThreadsAreIndependent) {
  std::vector<std::jthread> threads;
  const V shared = DictionaryOf({{V("key"), VectorOf({V("text")})}});
  for (uint32_t id = 0; id < 4; ++id) {
    threads.emplace_back([shared, id] {
      for (int round = 0; round < 500; ++round) {
        V own = shared;
        own[V("key")].setElement(1, V(id));
        ASSERT_EQ(own.find(V("key")), VectorOf({V("text"), V(id)}));
      }
    });
  }
  threads.clear();
  EXPECT_EQ(shared.find(V("key")).count(), 1U);
}

TEST(VarData, FindsInsertsAndErasesKeys) {
  V dictionary = DictionaryOf({{V("a"), V(1.0)}, {V("A"), V(2.0)}, {V("a"), V(3.0)}});
  EXPECT_EQ(dictionary.find(V("a")), V(3.0));
  EXPECT_THROW(dictionary.find(V(u"a")), KeyErrorException);
  dictionary.erase(V("absent"));
  EXPECT_EQ(dictionary.count(), 2U);

  EXPECT_TRUE(dictionary[V("new")].isNull());
  EXPECT_TRUE(dictionary.contains(V("new")));
  dictionary.erase(dictionary.begin().key());
  EXPECT_EQ(dictionary, DictionaryOf({{V("a"), V(3.0)}, {V("new"), V()}}));
}

TEST(VarData, IteratorsStepBothWaysAndCopyIndependently) {
  const V dictionary = DictionaryOf({{V(2.0), V("two")}, {V(1.0), V("one")}});
  VarDataIterator position = dictionary.begin();
  VarDataIterator before = position++;
  EXPECT_EQ(before.value(), V("one"));
  EXPECT_TRUE(position == dictionary.findIterator(V(2.0)));
  before = position;
  EXPECT_TRUE(++position == dictionary.findIterator(V(3.0)));
  EXPECT_TRUE(position-- == dictionary.end());
  EXPECT_TRUE(position == before);

  position.mutableValue().setBool(true);
  EXPECT_EQ(dictionary.find(V(2.0)), V(true));
}

TEST(VarData, CombinesResultsFailuresFirst) {
  EXPECT_EQ(CombineResults(-1, -2), -1);
  EXPECT_EQ(CombineResults(1, -2), -2);
  EXPECT_EQ(CombineResults(1, 2), 1);
  EXPECT_EQ(CombineResults(0, 2), 2);
}

}  // namespace
}  // namespace kq::test
