#include "quarn/hxstatic/GXVariant.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "quarn/hxstatic/VarDataSamples.h"

namespace kq::test {
namespace {

using Format = VarDataNumberFormat;
using V = VarData;
using Words = std::vector<uint16_t>;
using vel::SyntaxError;
using vel::UnableToConvert;

struct Flat {
  Words descriptor;
  Bytes data;
};

Flat Write(const V& value, GXMode mode = GXMode::Plain, const std::string& name = "") {
  uint32_t wordCount = 0;
  uint32_t byteCount = 0;
  GXVariantSize(value, name, mode, wordCount, byteCount);
  Flat flat{Words(wordCount), Bytes(byteCount)};
  VarDataToGXVariant(value, name, mode, flat.descriptor, flat.data);
  return flat;
}

V Read(const Words& descriptor, const std::string& digits, GXMode mode = GXMode::Plain,
       bool wideStrings = false) {
  V value;
  vel::AnsiString name;
  GXVariantToVarData(value, descriptor, FromHex(digits), mode, name, wideStrings);
  return value;
}

struct Sample {
  V value;
  Words descriptor;
  std::string data;
  GXMode mode = GXMode::Plain;
};

std::vector<Sample> Samples() {
  return {
      {V(), {4, 0x00}, ""},
      {V(true), {4, 0x21}, "01"},
      {V(1.0), {4, 0x0A}, "3FF0000000000000"},
      {V(-2.0, Format::Int8), {4, 0x01}, "FE"},
      {V(-2.0, Format::Int16), {4, 0x02}, "FFFE"},
      {V(-2.0, Format::Int32), {4, 0x03}, "FFFFFFFE"},
      {V(254.0, Format::UInt8), {4, 0x05}, "FE"},
      {V(65534.0, Format::UInt16), {4, 0x06}, "FFFE"},
      {V(4294967294.0, Format::UInt32), {4, 0x07}, "FFFFFFFE"},
      {V(1.5, Format::Single), {4, 0x09}, "3FC00000"},
      {V("abc"), {8, 0x30, 0xFFFF, 0xFFFF}, "00000003 616263"},
      {V::newTimestamp(vel::AbsTime(-1.5)), {4, 0x54}, "FFFFFFFFFFFFFFFE 8000000000000000"},
      {VectorOf({V(1.0), V(2.0)}),
       {14, 0x40, 1, 0xFFFF, 0xFFFF, 4, 0x0A},
       "00000002 3FF0000000000000 4000000000000000"},
      {VectorOf({VectorOf({V(true)}), VectorOf({V(false), V(true)})}),
       {24, 0x40, 1, 0xFFFF, 0xFFFF, 14, 0x40, 1, 0xFFFF, 0xFFFF, 4, 0x21},
       "00000002 00000001 01 00000002 0001"},
      {DictionaryOf({{V("a"), V(true)}}), {12, 0x50, 1, 6, 0x4021, 0x0161}, "01", GXMode::Clusters},
      {DictionaryOf({{V("b"), V(true)}, {V("B"), V::newDictionary()}}),
       {4, 0x53},
       "0000002F 00040000 00000002  00000001 42 0000000C 00040000 00000000"
       "00000001 62 0000000D 00040021 01 00000000",
       GXMode::Variants},
  };
}

TEST(GXVariant, EveryTypeHasItsExactForm) {
  for (const auto& [value, descriptor, data, mode] : Samples()) {
    SCOPED_TRACE(Form(value));
    const Flat flat = Write(value, mode);
    EXPECT_EQ(flat.descriptor, descriptor);
    EXPECT_EQ(Hex(flat.data), Hex(FromHex(data)));
    EXPECT_EQ(Form(Read(descriptor, data, mode)), Form(value));
  }
}

TEST(GXVariant, EveryShorterRangeIsRefused) {
  for (const Sample& sample : Samples()) {
    SCOPED_TRACE(Form(sample.value));
    const auto expectRefused = [&](Words words, Bytes data) {
      EXPECT_THROW(Read(words, Hex(data), sample.mode), SyntaxError);
      EXPECT_THROW(VarDataToGXVariant(sample.value, "", sample.mode, words, data),
                   vel::BufferOverflow);
    };
    const Words& words = sample.descriptor;
    const Bytes data = FromHex(sample.data);
    for (auto cut = words.begin(); cut != words.end(); ++cut)
      expectRefused({words.begin(), cut}, data);
    for (auto cut = data.begin(); cut != data.end(); ++cut)
      expectRefused(words, {data.begin(), cut});
  }
}

TEST(GXVariant, NamesArePackedBehindTheEntry) {
  EXPECT_EQ(Write(V(), GXMode::Plain, "\xE9").descriptor, (Words{6, 0x4000, 0x01E9}));
  EXPECT_EQ(Write(V(), GXMode::Plain, "a\xE9").descriptor, (Words{8, 0x4000, 0x0261, 0xE900}));
  EXPECT_THROW(Write(V(), GXMode::Plain, std::string(256, 'n')), UnableToConvert);

  V value;
  vel::AnsiString name;
  for (const std::string& given : {std::string("a\xE9"), std::string(255, 'n')}) {
    const Flat flat = Write(VectorOf({V("x")}), GXMode::Plain, given);
    GXVariantToVarData(value, flat.descriptor, flat.data, GXMode::Plain, name, false);
    EXPECT_EQ(name.view(), given);
  }

  // An array of no elements.
  const Words words{16, 0x4040, 1, 0xFFFF, 0xFFFF, 4, 0x0A, 0x0161};
  GXVariantToVarData(value, words, Bytes(4), GXMode::Plain, name, false);
  EXPECT_TRUE(value.isNull());
  EXPECT_EQ(name.view(), "a");
}

TEST(GXVariant, WideTextsAndKeysPassThroughTheCodePage) {
  const V wide = DictionaryOf({{V(u"key"), V(u"text")}});
  for (const GXMode mode : {GXMode::Clusters, GXMode::Variants}) {
    const Flat flat = Write(wide, mode);
    EXPECT_EQ(Read(flat.descriptor, Hex(flat.data), mode, true), wide);
    EXPECT_EQ(Read(flat.descriptor, Hex(flat.data), mode), DictionaryOf({{V("key"), V("text")}}));
  }

  // Attributes are sorted by their text, though a dictionary puts narrow keys first.
  EXPECT_EQ(Write(DictionaryOf({{V("b"), V()}, {V(u"a"), V()}}), GXMode::Variants).data,
            Write(DictionaryOf({{V("b"), V()}, {V("a"), V()}}), GXMode::Variants).data);
}

TEST(GXVariant, ValuesWithoutAFormAreRefused) {
  for (const V& value : {V::newDictionary(), VectorOf({}), Made(&V::setUInt64, 1),
                         V::newTimeValue({}), V(1.0, Format{9}), VectorOf({V(1.0), V(true)}),
                         VectorOf({V(1.0, Format::UInt32), V::Bits32(1)}),
                         VectorOf({VectorOf({V(1.0)}), VectorOf({V(true)})})}) {
    EXPECT_THROW(Write(value), UnableToConvert) << Form(value);
  }
  for (const GXMode mode : {GXMode::Clusters, GXMode::Variants}) {
    EXPECT_THROW(Write(DictionaryOf({{V(1.0), V()}}), mode), UnableToConvert);
  }
  EXPECT_THROW(Write(VectorOf({VectorOf({V(1.0)}), VectorOf({V("longer")})})), vel::BufferOverflow);

  V large = V::newDictionary();
  for (int i = 0; i < 300; ++i) large[V((std::to_string(i) + std::string(250, 'k')).c_str())];
  EXPECT_THROW(Write(large, GXMode::Clusters), vel::OutOfRange);
}

TEST(GXVariant, TypesWithoutAValueAreRefused) {
  const Sample cases[] = {
      {{}, {4, 0x04}, "0000000000000000"},
      {{}, {8, 0x30, 0xFFFF, 0}, "00000000"},
      {{}, {14, 0x40, 2, 0xFFFF, 0xFFFF, 4, 0}, "00000000"},
      {{}, {12, 0x50, 1, 6, 0x4021, 0x0161}, "01"},
      {{}, {16, 0x50, 2, 6, 0x4000, 0x0161, 4, 0}, "", GXMode::Clusters},  // The second is unnamed.
      {{}, {4, 0x53}, "0000000C 00040000 00000000", GXMode::Clusters},
      {{}, {4, 0x53}, "0000000D 00040021 01 00000000", GXMode::Variants},  // No dictionary.
      {{},
       {4, 0x53},
       "00000004 00040000 00000001 00000000 00000004 00040021 01 00000001",  // Content and
                                                                             // attribute.
       GXMode::Variants},
  };
  for (const Sample& sample : cases) {
    EXPECT_THROW(Read(sample.descriptor, sample.data, sample.mode), UnableToConvert) << sample.data;
  }
}

TEST(GXVariant, TheSizeWordDecidesWhereAnEntryEnds) {
  EXPECT_EQ(
      Read({20, 0x50, 2, 8, 0x4021, 0x0161, 0xDEAD, 6, 0x4000, 0x0162}, "07", GXMode::Clusters),
      DictionaryOf({{V("a"), V(true)}, {V("b"), V()}}));
  for (const uint16_t size : Words{0, 2, 6}) EXPECT_THROW(Read({size, 0}, ""), SyntaxError) << size;
}

TEST(GXVariant, NestingIsLimited) {
  const auto arrays = [](int depth) {
    Words words;
    std::string counts;
    for (; depth != 0; --depth) {
      words.insert(words.end(), {static_cast<uint16_t>(10 * depth + 4), 0x40, 1, 0xFFFF, 0xFFFF});
      counts += "00000001";
    }
    words.insert(words.end(), {4, 0});
    return Read(words, counts);
  };
  EXPECT_EQ(arrays(128).count(), 1U);
  EXPECT_THROW(arrays(129), SyntaxError);

  const auto records = [](int depth) {
    std::string data;
    while (--depth != 0) data += "00000004 00040000 00000001 00000000";
    return Read({4, 0x53}, data + "00000004 00040000 00000000", GXMode::Variants);
  };
  EXPECT_EQ(records(128).count(), 1U);
  EXPECT_THROW(records(129), SyntaxError);

  std::string variants;
  for (int i = 0; i < 100'000; ++i) variants += "00000004 00040053";
  EXPECT_THROW(Read({4, 0x53}, variants, GXMode::Variants), SyntaxError);
}

TEST(GXVariant, ElementsThatTakeNoBytesCannotMultiply) {
  const Words voids{14, 0x40, 1, 0xFFFF, 0xFFFF, 4, 0};
  EXPECT_EQ(Read(voids, "000003E8").count(), 1000U);
  EXPECT_THROW(Read(voids, "FFFFFFFF"), SyntaxError);

  // The allowance is for the whole value, not for each array.
  std::string counts = "000003E8";
  for (int i = 0; i < 1000; ++i) counts += "000003E8";
  EXPECT_THROW(Read({24, 0x40, 1, 0xFFFF, 0xFFFF, 14, 0x40, 1, 0xFFFF, 0xFFFF, 4, 0}, counts),
               SyntaxError);
}

}  // namespace
}  // namespace kq::test
