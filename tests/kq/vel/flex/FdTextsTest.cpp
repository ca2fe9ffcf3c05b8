/*
 * Checks that RecodeTexts puts the narrow texts of a FlexData through a given function, however
 * deeply they sit. A table of builders makes one value per place where a text can be; each builder
 * takes a Text function and wraps its literals in it. Built with Plain, a value is the input;
 * built with Marked, it is the expected result, so no expected bytes are spelled out. The second
 * test runs the same table with a function that changes nothing, then values without narrow texts,
 * and expects false and an untouched result.
 */
#include "kq/vel/flex/FdTexts.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/flex/FlexBytes.h"
#include "support/Latin1.h"

namespace kq::vel::fd {
namespace {

using namespace test;
using Code = FdTypeCode;

const AbsTime kT0 = AbsTime::fromParts(2, 1);
// Two doubles, 16 bytes in all. kSampleBytes only points at them, so they need to live as long as
// it does.
const double kSamples[] = {1.5, -2.5};
const ByteView kSampleBytes(reinterpret_cast<const uint8_t*>(kSamples), sizeof kSamples);

// Builds a value whose texts `text` makes from the ones given.
using Text = AnsiString (*)(const char* text);

AnsiString Plain(const char* text) { return text; }

// The texts that a waveform holds of its own are ASCII, and stay as they are.
std::string Mark(std::string_view text) { return test::Latin1ToUtf8(text); }
// Goes through the same Mark that the test hands to RecodeTexts, so both sides agree on the new
// bytes. The text may grow: "caf\xE9" has 4 bytes and becomes 5.
AnsiString Marked(const char* text) {
  const std::string marked = Mark(text);
  return AnsiString(marked.data(), static_cast<uint32_t>(marked.size()));
}

FlexData WithAttribute(FlexData value, const AnsiString& name, const FlexData& attribute) {
  value.setAttribute(name, attribute);
  return value;
}

// There is no constructor in use here for this type, so the form is spelled out. The length counts
// the text alone, and an odd text gets a zero byte after it: "\xE0" "b" has 2 bytes and no
// padding, but its marked form C3 A0 62 has 3 and needs one. Recoding must therefore redo the
// padding too.
FlexData AltString(const AnsiString& text) {
  const std::string bytes(text.data(), text.size());
  return Flex("0109" + U32(bytes.size()) + Hex(Bytes(bytes.begin(), bytes.end())) +
              (bytes.size() % 2 != 0 ? "00" : ""));
}

FlexData Waveforms(Text text) {
  // One entry per waveform. The first has an attribute whose name and value both change; the empty
  // value leaves the second without any.
  const Vector<FlexData> attributes{
      WithAttribute(FlexData(), text("\xB5nit"), FlexData(text("\xB0V"))), FlexData()};
  return FlexData(2, Code::Double, Vector<uint32_t>{2, 1}, Vector<AbsTime>{kT0, kT0},
                  Vector<double>{0.5, 0.25}, Vector<ByteView>{kSampleBytes, kSampleBytes},
                  &attributes);
}

struct Place {
  const char* name;
  FlexData (*build)(Text text);
};

const Place kPlaces[] = {
    {"a String", [](Text t) { return FlexData(t("caf\xE9")); }},
    {"an AltString",
     [](Text t) {
       // The literal is split because a hex escape takes in all hex digits that follow: "\xE0b"
       // would be one escape, not two characters. The names ending in 1 and 2 below are split for
       // the same reason.
       return AltString(
           t("\xE0"
             "b"));
     }},
    {"an array of Strings",
     [](Text t) {
       // The empty text in the middle has nothing to recode, but must keep its place between two
       // that grow.
       return FlexData(Vector<uint32_t>{1, 3},
                       Vector<AnsiString>{t("\xE0"), t(""), t("b\xE7\xE8")});
     }},
    {"clusters within a cluster",
     [](Text t) {
       // The inner cluster grows, so the outer text behind it moves as well as changing.
       const FlexData inner(Vector<FlexData>{FlexData(t("\xD7")), FlexData(2.5)});
       return FlexData(Vector<FlexData>{FlexData(int8_t{1}), inner, FlexData(t("y\xFF"))});
     }},
    {"a variant",
     [](Text t) {
       FlexData variant;
       variant.setVariant(FlexData(Vector<FlexData>{FlexData(t("\xEEn")), FlexData(int8_t{2})}));
       return variant;
     }},
    {"the name and value of an attribute",
     [](Text t) { return WithAttribute(FlexData(1.5), t("n\xE2me"), FlexData(t("v\xE2lue"))); }},
    {"an attribute of an attribute's value",
     [](Text t) {
       // Two levels of attributes: the value of the outer one is a String that carries an
       // attribute of its own.
       const FlexData inner = WithAttribute(FlexData(t("\xFB")),
                                            t("\xF1"
                                              "1"),
                                            FlexData(t("\xF7")));
       return WithAttribute(FlexData(int16_t{7}),
                            t("\xF1"
                              "2"),
                            inner);
     }},
    {"the attributes of a cluster's elements",
     [](Text t) {
       const FlexData element =
           WithAttribute(FlexData(int8_t{3}), t("\xB5nit"), FlexData(t("m\xB2")));
       return FlexData(Vector<FlexData>{element, FlexData(t("\xDF"))});
     }},
    {"a waveform's attributes",
     [](Text t) {
       const FlexData attributes = WithAttribute(FlexData(), t("\xB5nit"), FlexData(t("\xB0V")));
       return FlexData(Code::Double, 2, kT0, 0.5, kSamples, &attributes);
     }},
    {"the attributes of an array of waveforms", Waveforms},
};

TEST(FdTexts, RecodesEachTextWhereverItSits) {
  for (const Place& place : kPlaces) {
    FlexData recoded;
    EXPECT_TRUE(RecodeTexts(place.build(Plain), Mark, recoded)) << place.name;
    EXPECT_EQ(recoded, place.build(Marked)) << place.name;
  }
}

TEST(FdTexts, LeavesAValueAloneWhenNoTextChanges) {
  const auto same = [](std::string_view text) { return std::string(text); };
  for (const Place& place : kPlaces) {
    // Starts as a value that no builder gives, so a write to the result would show even though
    // false is returned.
    FlexData result(true);
    EXPECT_FALSE(RecodeTexts(place.build(Plain), same, result)) << place.name;
    EXPECT_EQ(result, FlexData(true)) << place.name;
  }

  const int32_t numbers[] = {1, 2, 3, 4};
  // The wide text holds a character beyond ASCII, yet counts as no change: only narrow texts are
  // put through the function.
  const FlexData withoutTexts[] = {
      FlexData(),
      FlexData(2.5),
      FlexData(WideString(u"caf\u00E9")),
      FlexData(Code::Int32, Vector<uint32_t>{2, 2}, numbers, numbers + 4),
      FlexData(Vector<FlexData>{FlexData(int8_t{1}), FlexData(2.5)}),
  };
  for (const FlexData& value : withoutTexts) {
    FlexData result(true);
    EXPECT_FALSE(RecodeTexts(value, Mark, result)) << Hex(Serialized(value));
    EXPECT_EQ(result, FlexData(true));
  }
}

}  // namespace
}  // namespace kq::vel::fd
