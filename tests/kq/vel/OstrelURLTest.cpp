#include "kq/vel/OstrelURL.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/RegKey.h"
#include "support/Bytes.h"
#include "support/Printers.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

using namespace kq::test;
using Kind = OstrelURL::Kind;

template <typename Action>
testing::AssertionResult RefusedAt(uint32_t line, Action action) {
  return ThrowsAt<SyntaxError>("OstrelURL", line, action);
}

TEST(OstrelURL, SplitsAtEveryBackslashAndPrintsWithoutQuoting) {
  const struct {
    const char16_t* text;
    Kind kind;
    uint32_t size;
    const char16_t* printed;
  } cases[] = {
      {uR"(\\m\Default_Database)", Kind::Absolute, 2, uR"(\\m\Default_Database)"},
      {uR"(\\m.n\)", Kind::Absolute, 1, uR"(\\m.n)"},
      {uR"(\\m\abc\'x.y:)", Kind::Absolute, 3, uR"(\\m\abc\'x.y:)"},
      {uR"(\\)", Kind::Absolute, 0, u""},
      {uR"(a\\b)", Kind::Relative, 3, uR"(a\\b)"},
  };
  for (const auto& each : cases) {
    const OstrelURL url(each.text);
    EXPECT_EQ(url.kind(), each.kind);
    EXPECT_EQ(url.size(), each.size);
    EXPECT_EQ(url.getString(), each.printed);
  }
}

TEST(OstrelURL, RefusesBadMachinesDatabaseNamesAndKinds) {
  const std::u16string longest = uR"(\\m\)" + std::u16string(128, u'x');
  const std::u16string tooLong = longest + u'x';
  EXPECT_TRUE(OstrelURL::isValid(longest));
  for (const char16_t* text : {uR"(\\m\ab)", uR"(\\m\a:b)", uR"(\\.\abc)", uR"(\\m n\abc)",
                               uR"(\\\abc)", uR"(\a)", tooLong.c_str()}) {
    EXPECT_TRUE(RefusedAt(552, [&] { return OstrelURL(text); }));
  }

  OstrelURL url(uR"(\\m)");
  EXPECT_TRUE(RefusedAt(368, [&] { url.appendComponent(uR"(x\y)"); }));
  EXPECT_TRUE(RefusedAt(374, [&] { url.appendComponent(u"ab"); }));
  EXPECT_TRUE(RefusedAt(392, [&] { url.append(OstrelURL(uR"(ab\cde)")); }));
  EXPECT_TRUE(ThrowsAt<InvalidArgument>("OstrelURL", 340, [&] { url.setKind(Kind{2}); }));
  EXPECT_EQ(url.getString(), uR"(\\m)");

  EXPECT_TRUE(RefusedAt(347, [] { OstrelURL(u"m n").setKind(Kind::Absolute); }));
  EXPECT_TRUE(RefusedAt(353, [] { OstrelURL(uR"(m\ab)").setKind(Kind::Absolute); }));
  EXPECT_TRUE(ThrowsAt<InvalidArgument>(
      "OstrelURL", 61, [&] { return OstrelURL(url.begin(), url.end(), Kind::Rooted); }));
}

TEST(OstrelURL, CarriesAVariableAfterTheDatabaseName) {
  const OstrelURL database(u"m", u"Default_Database", QuarnURL());
  EXPECT_EQ(database.getString(), uR"(\\m\Default_Database)");
  EXPECT_EQ(database.toQuarnURL(), QuarnURL(uR"(\\)"));

  const QuarnURL variable(uR"(\\rig.plant\p\'a.b'.c)");
  const OstrelURL url(u"m", u"Default_Database", variable);
  EXPECT_EQ(url, OstrelURL(database, uR"(RIG.plant\p\'a.b'.c)"));
  EXPECT_EQ(url.toQuarnURL(), variable);
  EXPECT_EQ(OstrelURL(url, url.begin() + 2), database);
  EXPECT_TRUE(database < url);
  EXPECT_NE(database, OstrelURL(uR"(m\Default_Database)"));
}

TEST(OstrelURL, CallsThisMachineByItsName) {
  osdep::RegKey(osdep::RegKey::LocalMachine, u"Quarn", false, true)
      .setString(u"MachineName", u"127.0.0.7");
  OstrelURL url(uR"(\\localhost\abc\127.0.0.1\p)");
  url.canonicalizeLocalMachine(false);
  EXPECT_EQ(url.getString(), uR"(\\127.0.0.7\abc\127.0.0.1\p)");
  url.canonicalizeLocalMachines(true);
  EXPECT_EQ(url.getString(), uR"(\\127.0.0.7\abc\127.0.0.7\p)");

  for (const char16_t* text : {uR"(\\192.0.2.1\abc)", uR"(localhost\abc)"}) {
    OstrelURL other(text);
    other.canonicalizeLocalMachines(false);
    EXPECT_EQ(other.getString(), text);
  }
}

TEST(OstrelURL, ReplaceCharactersAlwaysTakesTheBackslash) {
  WideString text = uR"(a\b:c.d)";
  ReplaceCharacters(text, u'_', u":*");
  EXPECT_EQ(text, u"a_b_c.d");
}

TEST(OstrelURL, HasABinaryFormThatIsReadWholeOrNotAtAll) {
  EXPECT_EQ(Serialized(OstrelURL()), FromHex("04000000 00000000"));
  const OstrelURL url(uR"(\\m\abc)");
  const Bytes bytes = FromHex("01000000 02000000  01000000 6D  03000000 616263");
  EXPECT_EQ(Serialized(url), bytes);
  EXPECT_EQ(Deserialized<OstrelURL>(bytes), url);

  for (size_t size = 0; size < bytes.size(); ++size) {
    OstrelURL kept(u"old");
    const uint8_t* cursor = bytes.data();
    EXPECT_THROW(kept.deserialize(cursor, cursor + size), DeserializationError) << size;
    EXPECT_EQ(kept.getString(), u"old");
  }
  // The count is refused before the malformed name is reached.
  EXPECT_THROW(Deserialized<OstrelURL>(FromHex("04000000 06000000  01000000 FF")),
               DeserializationError);
}

}  // namespace
}  // namespace kq::vel
