/*
 * Checks the scanner that splits backslash-separated texts into machine, process and path, and the
 * helpers that split and compare such texts. Scan runs the scanner once and keeps its status, its
 * three spans and the distance covered. The spans point into the scanned text, which must outlive
 * them.
 */
#include "kq/vel/URLLexer.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/URLText.h"
#include "support/Printers.h"

namespace kq::vel {
namespace {

struct Scan {
  explicit Scan(WideView text) {
    const char16_t* cursor = text.data();
    status = static_cast<int>(ScanURL(cursor, cursor + text.size(), machine, process, path));
    consumed = cursor - text.data();
  }

  std::u16string_view machine, process, path;
  int status;
  ptrdiff_t consumed;
};

TEST(URLLexer, TellsEachWayInWhichATextEndsEarlyOrBreaksTheGrammar) {
  // The status tells where the grammar failed: a text ending before its process gives 4, one
  // ending before its path gives 2. Inside quotes a doubled apostrophe stands for one, so "'a''"
  // is still open and gives 14.
  const std::pair<int, std::vector<WideView>> cases[] = {
      {0,
       {u"a", uR"(\\m\p\a.b)", uR"(\\.\p\a)", uR"(..\a)", uR"(a\)", u"a.", u"'a''b'", u"''''",
        uR"(\..\a)", uR"(..\..\x)", u"a/b", u"'a\r\\.'"}},
      {2, {u"", uR"(\)", uR"(\\m\p)", uR"(\\m\p\)", uR"(..\)", uR"(\\m.n\p)", uR"(\\m\'p.q')"}},
      {3, {uR"(\\)"}},
      {4, {uR"(\\m)", uR"(\\m\)", uR"(\\.)", uR"(\\.\)"}},
      {5, {uR"(\\\x)"}},
      {7, {uR"(\\.x)", uR"(\\m/p)", uR"(\\m n\p)"}},
      {8,
       {uR"(\\m\\p)", uR"(\\m\.p)", u"a..b", uR"(\..\..\x)", uR"(..\\x)", uR"(a\..\b)",
        uR"(\\m\p\..\x)"}},
      {9, {uR"(\\m\p.q)", uR"(\\.\p'q')"}},
      {11, {u"..", u"..a", u".a", u"a'b", u"'a'b", uR"(\.a)", u"a\r", uR"(..\.a)"}},
      {12, {u"a\\\r", u"\n", u"\\\\m\\\n"}},
      {13, {uR"(\\/m)", uR"(\\'m'\p)"}},
      {14, {u"'a", u"'", u"'a''", uR"(\\m\'p)"}},
  };
  for (const auto& [status, texts] : cases) {
    for (const WideView text : texts) {
      EXPECT_EQ(Scan(text).status, status) << testing::PrintToString(WideString(text));
    }
  }
}

TEST(URLLexer, ReportsTheSpansAndWhereItStopped) {
  const Scan whole(uR"(\\m.n\'p.q'\a.b)");
  // The process keeps its quotes, and the dot inside them does not separate anything.
  EXPECT_TRUE(whole.machine == u"m.n" && whole.process == u"'p.q'" && whole.path == u"a.b");
  EXPECT_EQ(whole.consumed, 15);

  // A single leading backslash is consumed but is not part of the path.
  const Scan rooted(uR"(\..\a)");
  EXPECT_TRUE(rooted.machine.empty() && rooted.process.empty() && rooted.path == uR"(..\a)");
  EXPECT_EQ(Scan(u"ab'c").consumed, 2);
}

TEST(URLText, SplitsAtSeparatorsOutsideQuotes) {
  EXPECT_TRUE(FirstComponent(uR"(\\'a.b'\c)") == u"'a.b'");
  // The trailing backslash is skipped, the quoted one does not split, and the doubled apostrophe
  // does not end the quotes.
  EXPECT_TRUE(LastComponent(uR"(a.'b\''c'\)") == uR"('b\''c')");
  EXPECT_TRUE(LastComponent(uR"(\.)").empty());
  EXPECT_TRUE(StripApostrophes(u"'a''b'") == u"a''b");
  EXPECT_TRUE(StripApostrophes(u"'") == u"'");
}

TEST(URLText, ComparesWithoutCaseOrQuotes) {
  EXPECT_EQ(CompareNamesIgnoringQuotes(u"'AB'", u"ab"), 0);
  EXPECT_EQ(CompareNamesIgnoringQuotes(u"'it''s'", u"it''s"), 0);
  // Only the outer quotes are ignored here, so "it''s" meets "its" and its apostrophe sorts before
  // the s. The next function drops the inner apostrophes too, but only from its first argument.
  EXPECT_LT(CompareNamesIgnoringQuotes(u"'it''s'", u"its"), 0);
  EXPECT_EQ(CompareQuotedNameWithPlain(u"'it''s'", u"ITS"), 0);
  EXPECT_GT(CompareQuotedNameWithPlain(u"a", u"'a'"), 0);

  EXPECT_EQ(CompareURLTexts(uR"(\\M\p\'a'.b)", uR"(\\m\P\a\B)"), 0);
  EXPECT_LT(CompareURLTexts(uR"(a\z)", uR"(ab\a)"), 0);
  // The missing second component counts as empty, which gives 0 - 3. The separator is not counted.
  EXPECT_EQ(CompareURLTexts(u"a", uR"(a\xyz)"), -3);
}

}  // namespace
}  // namespace kq::vel
