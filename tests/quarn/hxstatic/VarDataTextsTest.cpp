#include "quarn/hxstatic/VarDataTexts.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/flex/FlexData.h"
#include "kq/vel/osdep/CodePage.h"
#include "quarn/hxstatic/VarDataSamples.h"
#include "support/Latin1.h"

namespace kq::test {
namespace {

using vel::FlexData;
using vel::Vector;
using V = VarData;

// Builds a value whose texts `text` makes from the ones given.
using Text = std::string (*)(const char* text);

std::string Plain(const char* text) { return text; }

std::string Mark(std::string_view text) { return test::Latin1ToUtf8(text); }
std::string Marked(const char* text) { return Mark(text); }

V Ansi(const std::string& text) { return V(text.c_str()); }

struct Place {
  const char* name;
  V (*build)(Text text);
};

const Place kPlaces[] = {
    {"an AnsiString", [](Text t) { return Ansi(t("caf\xE9")); }},
    {"a FlexData",
     [](Text t) {
       FlexData value(
           Vector<FlexData>{FlexData(int8_t{1}), FlexData(vel::AnsiString(t("\xB5m").c_str()))});
       value.setAttribute(t("\xE9t\xE9").c_str(), FlexData(2.5));
       return V(value);
     }},
    {"an element of a Vector",
     [](Text t) {
       return VectorOf({V(1.0), Ansi(t("\xE0")), V(u"\u00E9")});
     }},
    {"the keys and values of a Dictionary",
     [](Text t) {
       return DictionaryOf(
           {{Ansi(t("k\xE9")), V(1.0)}, {V(2.0), Ansi(t("v\xE9"))}, {Ansi("a"), Ansi("b")}});
     }},
    {"a Cell", [](Text t) { return V::newCell(1, 2, Ansi(t("\xE7"))); }},
    {"containers within containers",
     [](Text t) {
       return V::newCell(0, 3, VectorOf({DictionaryOf({{V(1.0), Ansi(t("\xFC"))}})}));
     }},
};

TEST(VarDataTexts, RecodesEachTextWhereverItSits) {
  for (const Place& place : kPlaces) {
    const std::optional<V> recoded = RecodeTexts(place.build(Plain), Mark);
    ASSERT_TRUE(recoded) << place.name;
    EXPECT_EQ(Form(*recoded), Form(place.build(Marked))) << place.name;
  }
}

TEST(VarDataTexts, GivesNothingWhenNoTextChanges) {
  const auto same = [](std::string_view text) { return std::string(text); };
  for (const Place& place : kPlaces)
    EXPECT_FALSE(RecodeTexts(place.build(Plain), same)) << place.name;

  const V withoutTexts[] = {V(),
                            V(1.5),
                            V(true),
                            V(u"caf\u00E9"),
                            RawOf({0xE9}),
                            Ansi(""),
                            VectorOf({V(1.0)}),
                            DictionaryOf({{V(1.0), V(2.0)}}),
                            V(FlexData(2.5))};
  for (const V& value : withoutTexts) EXPECT_FALSE(RecodeTexts(value, Mark)) << Form(value);
}

TEST(VarDataTexts, WireHasUtf8WhereverTheCodePageIsNot) {
  V storage;
  const V number(2.5);
  EXPECT_EQ(&ToWireTexts(number, storage), &number);
  EXPECT_EQ(&FromWireTexts(number, storage), &number);

  const std::string ansi = vel::osdep::WideToAnsi(u"caf\u00E9");
  if (vel::osdep::AnsiToWide(ansi) != u"caf\u00E9")
    GTEST_SKIP() << "The code page lacks the letter";
  const V local(ansi.c_str());
  const V& sent = ToWireTexts(local, storage);
  EXPECT_EQ(&sent == &local, vel::osdep::AnsiIsUtf8());
  EXPECT_EQ(Form(sent), Form(V("caf\xC3\xA9")));

  const V wire("caf\xC3\xA9");
  V received;
  EXPECT_EQ(Form(FromWireTexts(wire, received)), Form(local));
}

}  // namespace
}  // namespace kq::test
