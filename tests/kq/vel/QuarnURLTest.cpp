#include "kq/vel/QuarnURL.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Bytes.h"
#include "support/Printers.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

using namespace kq::test;
using Component = QuarnURL::Component;
using Kind = QuarnURL::Kind;

// Each component as its separator, or ^ when it leads, and its name in brackets.
std::u16string Structure(const QuarnURL& url) {
  std::u16string text;
  for (const Component& component : url) {
    if (component.isLeading()) text += u'^';
    if (component.separator() != 0) text += component.separator();
    text += component.isParent() ? u"up" : u"[" + std::u16string(component.name()) + u"]";
  }
  return text;
}

std::u16string TextOf(const QuarnURL& url) { return std::u16string(url.getString()); }

template <typename Action>
testing::AssertionResult RefusedAt(uint32_t line, Action action) {
  return ThrowsAt<SyntaxError>("QuarnURL", line, action);
}

TEST(QuarnURL, ParsesIntoComponentsAndPrintsTheCanonicalText) {
  const struct {
    const char16_t* text;
    Kind kind;
    const char16_t* structure;
    const char16_t* canonical;
  } cases[] = {
      {uR"(\\m\p\'a.b'.c)", Kind::Absolute, uR"(^[m]\[p]\[a.b].[c])", uR"(\\m\p\'a.b'.c)"},
      {uR"(\\m.n\'p'\)", Kind::Absolute, uR"(^[m.n]\[p])", uR"(\\m.n\p)"},
      {uR"(\\)", Kind::Absolute, u"", uR"(\\)"},
      {uR"(\\.\p\x y)", Kind::MachineRelative, uR"(^[p]\[x y])", uR"(\\.\p\x y)"},
      {uR"(\\.)", Kind::MachineRelative, u"", uR"(\\.\)"},
      {uR"(\\.\'.'\'..')", Kind::MachineRelative, uR"(^[.]\[..])", uR"(\\.\'.'\'..')"},
      {uR"(\a\b)", Kind::Rooted, uR"(^[a]\[b])", uR"(\a\b)"},
      {uR"(\..\a)", Kind::Rooted, uR"(^up\[a])", uR"(\..\a)"},
      {uR"(..\..\x)", Kind::Relative, uR"(^up\up\[x])", uR"(..\..\x)"},
      {u"a.", Kind::Relative, u"^[a.]", u"'a.'"},
      {u"'it''s'", Kind::Relative, u"^[it's]", u"'it''s'"},
      {u"", Kind::Relative, u"", u""},
  };
  for (const auto& each : cases) {
    const QuarnURL url(each.text);
    EXPECT_EQ(url.kind(), each.kind);
    EXPECT_EQ(Structure(url), each.structure);
    EXPECT_EQ(TextOf(url), each.canonical);
  }
}

TEST(QuarnURL, ParseAppendsOrChangesNothing) {
  QuarnURL url(uR"(\a)");
  EXPECT_TRUE(RefusedAt(149, [&] { url.parse(uR"(b\\c)"); }));
  EXPECT_TRUE(RefusedAt(665, [&] { url.parse(uR"(b\'')"); }));
  EXPECT_EQ(TextOf(url), uR"(\a)");
  url.parse(u"b.c");
  EXPECT_EQ(TextOf(url), uR"(a\b.c)");
}

TEST(QuarnURL, ChecksPathsAndNames) {
  for (auto path : {uR"(\\m)", uR"(\\m\p)", uR"(\\)", u"a"})
    EXPECT_TRUE(QuarnURL::isValidPath(path));
  EXPECT_FALSE(QuarnURL::isValidPath(uR"(a\\b)"));

  for (auto name : {u"", u"a/b", u"a\\b"}) {
    EXPECT_FALSE(QuarnURL::isValidProcessName(name));
    EXPECT_FALSE(QuarnURL::isValidComponentName(name));
  }
  for (auto name : {u"'a", u"a\x1F"}) {
    EXPECT_TRUE(QuarnURL::isValidProcessName(name));
    EXPECT_FALSE(QuarnURL::isValidComponentName(name));
  }
  EXPECT_TRUE(QuarnURL(u"\\\\m\x01\\p\\'it''s a.b'").hasValidComponentNames());
  EXPECT_FALSE(QuarnURL(uR"(..\a/b)").hasValidComponentNames());
}

TEST(QuarnURL, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(QuarnURL::quoteNameIfNeeded(u"it's", false), u"it''s");
  EXPECT_EQ(QuarnURL::quoteNameIfNeeded(u"a\nb", true), u"'a\nb'");
  EXPECT_EQ(QuarnURL::quoteNameIfNeeded(u"a b/c", true), u"a b/c");
  EXPECT_EQ(QuarnURL::quoteNameIfNeeded(u"", true), u"");
  EXPECT_EQ(QuarnURL::unquoteName(u"a''b'c''d'e"), u"abc'de");
  EXPECT_EQ(QuarnURL::unquoteNameIfQuoted(u"a'b'"), u"a'b'");
}

TEST(QuarnURL, ComparisonsIgnoreCaseAndSeparators) {
  EXPECT_EQ(QuarnURL(uR"(\\M\P\A\b)"), QuarnURL(uR"(\\m\p\a.B)"));
  EXPECT_NE(QuarnURL(uR"(\a)"), QuarnURL(u"a"));
  EXPECT_NE(QuarnURL(uR"(..\a)"), QuarnURL(uR"('..'\a)"));

  const char16_t* ascending[] = {uR"(..\..\z)", uR"(..\a)", u"a", uR"(A\b)", u"B"};
  for (size_t i = 1; i < std::size(ascending); ++i) {
    EXPECT_TRUE(QuarnURL(ascending[i - 1]) < QuarnURL(ascending[i])) << i;
    EXPECT_FALSE(QuarnURL(ascending[i]) < QuarnURL(ascending[i - 1])) << i;
  }
}

TEST(QuarnURL, ARelativePartClimbsAsFarAsTheKindAllows) {
  const char16_t* cases[][3] = {
      {uR"(\\m\p\a)", uR"(..\..\x)", uR"(\\m\x)"}, {uR"(\\.\p)", uR"(..\..\..\x)", uR"(\\.\x)"},
      {uR"(\a\b)", uR"(..\..\x)", uR"(\x)"},       {uR"(\a)", uR"(..\..\..\x)", uR"(\..\x)"},
      {u"a", uR"(..\..\..\x)", uR"(..\..\x)"},     {uR"(..\)", uR"(..\x)", uR"(..\..\x)"},
      {uR"(\\.\p)", u"a.b", uR"(\\.\p\a.b)"},
  };
  for (const auto& [base, relative, result] : cases) {
    EXPECT_EQ(TextOf(QuarnURL(base, relative)), result);
  }

  QuarnURL url(uR"(a\b)");
  url.appendRelative(url, u'.');
  EXPECT_EQ(Structure(url), uR"(^[a]\[b].[a]\[b])");
}

TEST(QuarnURL, EditingKeepsExactlyTheFirstComponentLeading) {
  QuarnURL url;
  url.appendComponent({u'.', u"b"});
  url.appendComponent({u'.', u"c"});
  url.prependComponent({u'\\', u"a"});
  url.prependComponent(Component(u'\\'));
  EXPECT_EQ(Structure(url), uR"(^up\[a]\[b].[c])");
  EXPECT_EQ(Structure(QuarnURL(url, url.findSeparator(u'.'))), uR"(^up\[a]\[b])");
  EXPECT_EQ(Structure(QuarnURL(url.begin() + 2, url.end(), Kind::Rooted)), u"^[b].[c]");

  for (int i = 0; i < 5; ++i) url.removeLast();
  url.setKind(Kind{7});
  EXPECT_EQ(TextOf(url), u"ERROR");
}

TEST(QuarnURL, RefusesWhatNoURLCanHold) {
  QuarnURL url(uR"(\a)");
  Component leading(0, u"x");
  EXPECT_TRUE(RefusedAt(394, [&] { url.prependComponent(Component()); }));
  EXPECT_TRUE(RefusedAt(409, [&] { url.appendComponent(Component(u'\\')); }));
  EXPECT_TRUE(RefusedAt(412, [&] { url.appendComponent(leading); }));
  EXPECT_TRUE(RefusedAt(539, [&] { std::as_const(url).findSeparator(0); }));
  EXPECT_TRUE(RefusedAt(554, [&] { url.findSeparator(u'/'); }));
  EXPECT_TRUE(RefusedAt(662, [&] { return Component(u'/', u"x"); }));
  EXPECT_TRUE(RefusedAt(676, [&] { return Component(u'/'); }));
  EXPECT_TRUE(RefusedAt(692, [&] { url.appendRelative(url, u'/'); }));
  EXPECT_TRUE(RefusedAt(695, [&] { leading.setSeparator(u'.'); }));
  EXPECT_TRUE(RefusedAt(706, [&] { Component().name(); }));
  EXPECT_TRUE(RefusedAt(715, [&] { leading.setName(u""); }));
  EXPECT_TRUE(ThrowsAt<InvalidArgument>("QuarnURL", 528, [&] { url.setKind(Kind{}); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("Vector", 762, [&] { url[1]; }));
  EXPECT_EQ(TextOf(url), uR"(\a)");
}

TEST(QuarnURL, HasABinaryFormThatIsReadAndWrittenWholeOrNotAtAll) {
  EXPECT_EQ(Serialized(QuarnURL()), FromHex("01 04000000 00000000"));
  const QuarnURL url(uR"(\..\a.b)");
  const Bytes bytes =
      FromHex("01 03000000 03000000  03 00000000  04 5C00 01000000 61  04 2E00 01000000 62");
  EXPECT_EQ(Serialized(url), bytes);
  EXPECT_EQ(Structure(Deserialized<QuarnURL>(bytes)), uR"(^up\[a].[b])");

  for (size_t size = 0; size < bytes.size(); ++size) {
    QuarnURL kept(u"old");
    const uint8_t* cursor = bytes.data();
    EXPECT_THROW(kept.deserialize(cursor, cursor + size), DeserializationError) << size;
    EXPECT_EQ(TextOf(kept), u"old");
  }
  Bytes tooSmall(bytes.size() - 1);
  uint8_t* cursor = tooSmall.data();
  EXPECT_THROW(url.serialize(cursor, cursor + tooSmall.size()), BufferOverflow);
  EXPECT_EQ(tooSmall, Bytes(tooSmall.size()));
}

}  // namespace
}  // namespace kq::vel
