/*
 * Checks the narrow and wide strings: how they manage capacity, edit, search, compare, convert and
 * serialize. Edits are compared with a standard string given the same steps, and failures must
 * leave the text, and any cursor passed in, as they were. Lengths and positions are 32-bit, and
 * 0xFFFFFFFF doubles as the search result for no match.
 */
#include "kq/vel/StringBase.h"

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/AnsiLetters.h"
#include "support/Bytes.h"
#include "support/Printers.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using test::Bytes;
using test::FromHex;
using test::ThrowsAt;

constexpr uint32_t kNone = 0xFFFFFFFF;

TEST(String, IsAnEmptyTextWhenMadeOfNothingOrMovedFrom) {
  const char* const null = nullptr;
  AnsiString movedFrom = "abc";
  const AnsiString moved = std::move(movedFrom);
  EXPECT_EQ(moved.view(), "abc");
  // NOLINTNEXTLINE(bugprone-use-after-move)
  for (const AnsiString& text : {AnsiString(), AnsiString(null), null + AnsiString(), movedFrom}) {
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(text.capacity(), 0u);
    EXPECT_TRUE(text == null);
  }
}

TEST(String, DoublesOnAppendAndKeepsABlockThatIsHalfFull) {
  WideString text(10, u'x');
  // Six units fill more than half of the ten, so the block stays. Growing to 11 doubles that to
  // 22, while operator+ allocates exactly 11 + 2 = 13. Erasing down to 3 leaves less than half of
  // 22 in use, so the text moves to a block of 3.
  text = u"123456";
  EXPECT_EQ(text.capacity(), 10u);
  text.append(4, u'y');
  EXPECT_EQ(text.capacity(), 10u);
  text += u'z';
  EXPECT_EQ(text.capacity(), 22u);
  EXPECT_EQ((text + u"ab").capacity(), 13u);
  text.erase(3);
  EXPECT_EQ(text.capacity(), 3u);
  EXPECT_EQ(text.view(), u"123");
}

TEST(String, EditsLikeAStandardStringAlsoWithPartsOfItself) {
  std::mt19937 random(1);
  const auto upTo = [&](size_t limit) { return static_cast<uint32_t>(random() % (limit + 1)); };
  WideString text;
  std::u16string model;
  for (int step = 0; step < 5000; ++step) {
    // The limit is inclusive, so a position can be the very end. Counts up to 12 often run past
    // the end, which makes both strings clip them.
    const uint32_t position = upTo(model.size());
    const uint32_t count = upTo(12);
    const uint32_t from = upTo(model.size());
    const uint32_t taken = upTo(12);
    // The expected part is copied before the edit. The view below points into the text's own
    // block, which the edit may overwrite or replace, so the string must cope with a source that
    // aliases itself.
    const std::u16string part = model.substr(from, taken);
    const auto own = text.view().substr(from, taken);
    const auto fill = static_cast<char16_t>(step);
    // This draws 0 to 7, so 6 and 7 both take the default branch and append one unit.
    switch (upTo(7)) {
      case 0:
        text.append(text, from, taken);
        model += part;
        break;
      case 1:
        text.insert(position, own);
        model.insert(position, part);
        break;
      case 2:
        text.replace(position, count, text, from, taken);
        model.replace(position, count, part);
        break;
      case 3:
        text.erase(position, count);
        model.erase(position, count);
        break;
      case 4:
        text = own;
        model = part;
        break;
      case 5:
        text.resize(position + count, fill);
        model.resize(position + count, fill);
        break;
      default:
        text += fill;
        model += fill;
    }
    // The fatal asserts stop at the first step that differs, as later steps would only repeat the
    // difference.
    ASSERT_EQ(text.view(), model) << "step " << step;
    ASSERT_EQ(*text.end(), u'\0');
    ASSERT_LE(text.length(), text.capacity());
  }
}

TEST(String, CutsCountsToWhatThereIs) {
  AnsiString text = "abcdef";
  EXPECT_EQ(text.substr(4, 9).view(), "ef");
  EXPECT_EQ(text.substr(6, 5).view(), "");
  char buffer[] = "....";
  // Only two characters are left from position 4, and no terminator is added, so the dots after
  // them survive.
  EXPECT_EQ(text.copy(buffer, 4, 4), 2u);
  EXPECT_STREQ(buffer, "ef..");
  EXPECT_EQ(*text.erase(text.begin(), text.begin() + 5), 'f');
  // The text is "f" by now. A limit of 9 takes both letters of "gh", and a limit of 1 takes only
  // the "i" of "ijk".
  EXPECT_EQ(text.appendAtMost("gh", 9).appendAtMost("ijk", 1).view(), "fghi");
}

TEST(String, RefusesPositionsBeyondItsEndAndImpossibleLengths) {
  AnsiString text = "abc";
  char buffer[1];
  EXPECT_TRUE(ThrowsAt<OutOfRange2>("StringBase", 627, [&] { text.substr(4); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange2>("StringBase", 1043, [&] { text.copy(buffer, 1, 4); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange2>("StringBase", 1215, [&] { text.erase(4); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange2>("StringBase", 1247, [&] { text.insert(4, "x"); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange2>("StringBase", 1247, [&] { text.replace(0, 1, "x", 2, 1); }));
  // The length is refused before any of these characters is read.
  EXPECT_TRUE(ThrowsAt<BoundExceeded2>("StringBase", 1253,
                                       [&] { text.insert(0, AnsiView(buffer, kNone - 3)); }));
  // The new length, 3 + 0xFFFFFFFC, is 0xFFFFFFFF and would still fit in 32 bits, so it takes
  // further arithmetic on it to overflow.
  EXPECT_TRUE(ThrowsAt<OutOfRange>("SafeInteger", 122, [&] { text.append(kNone - 3, 'x'); }));
  EXPECT_EQ(text.view(), "abc");
}

TEST(String, SearchesExactly) {
  const AnsiString text = "abcAbc";
  // Empty patterns are the odd cases: find gives 0 from the start but no match from the end at 6,
  // and rfind gives no match. findFirstNotOf with an empty set returns its start even at 9, beyond
  // the text. The start of rfind bounds where a match begins, so from 3 it skips the one at 4.
  const uint32_t results[][2] = {
      {text.find("bc", 2), 4},          {text.find('A'), 3},
      {text.find("B"), kNone},          {text.find(""), 0},
      {text.find("", 6), kNone},        {text.rfind("bc"), 4},
      {text.rfind("bc", 3), 1},         {text.rfind(""), kNone},
      {AnsiString().rfind('a'), kNone}, {text.findFirstOf("cA"), 2},
      {text.findFirstOf(""), kNone},    {text.findFirstNotOf("ab"), 2},
      {text.findFirstNotOf("", 4), 4},  {text.findFirstNotOf("", 9), 9},
      {text.findLastOf("aA", 99), 3},   {text.findLastNotOf('c'), 4},
      {text.findLastNotOf(""), 5},
  };
  for (size_t i = 0; i < std::size(results); ++i)
    EXPECT_EQ(results[i][0], results[i][1]) << "case " << i;
}

TEST(String, IgnoresCaseExceptInTheNarrowCompare) {
  const WideString wide = u"ABC";
  EXPECT_TRUE(wide == u"abc" && u"abc" == wide && u"abc"sv == wide &&
              wide == std::u16string(u"abc"));
  EXPECT_TRUE(wide != u"abd" && wide > u"abb" && u"abb"sv < wide && wide < WideString(u"abd"));
  EXPECT_EQ(wide.compare(u"abc"), 0);

  const AnsiString narrow = "ABC";
  EXPECT_TRUE(narrow == "abc");
  // The count 9 is cut to the two characters "BC", which match the first two of "bcd" without
  // regard to case. The whole-string compare below does see case.
  EXPECT_EQ(narrow.compare(1, 9, "bcd", 2), 0);
  EXPECT_LT(narrow.compare("abc"), 0);
  // Characters compare as unsigned bytes, 0x41 against 0xE9. As signed ones, 0xE9 would be
  // negative and the order would flip.
  EXPECT_LT(narrow.compare("\xE9"), 0);
  // With equal beginnings the result is the difference in length, 3 - 5.
  EXPECT_EQ(narrow.compare("ABCDE"), -2);
}

TEST(String, ConvertsBetweenWidthsThroughItsCodePage) {
  const auto& letters = test::LettersOfAnsiCodePage();
  // The embedded null must survive both conversions, so they have to go by length and not by
  // terminator.
  const WideString wide(u"caf" + letters.lower + u"\0!"s);
  EXPECT_EQ(WideString(AnsiString(wide)).view(), wide.view());
  EXPECT_EQ(AsciiString(u"a\u4E2Db").view(), "a?b");
  WideString assigned;
  assigned = "abc";
  EXPECT_EQ(assigned.view(), u"abc");
}

TEST(String, HasABinaryFormForEachWidth) {
  // The narrow form counts its terminator, so "abc" is written with 4. The wide form is UTF-8
  // without a terminator, so an empty text is just a zero count, and a null in the text is an
  // ordinary byte.
  const auto expectForm = []<class String>(const String& text, const char* hex) {
    EXPECT_EQ(test::Serialized(text), FromHex(hex));
    EXPECT_EQ(test::Deserialized<String>(FromHex(hex)).view(), text.view());

    // One byte too few must throw before the output cursor moves.
    Bytes tooShort(text.serializedSize() - 1);
    uint8_t* out = tooShort.data();
    EXPECT_THROW(text.serialize(out, out + tooShort.size()), BufferOverflow);
    EXPECT_EQ(out, tooShort.data());
  };
  expectForm(AnsiString("abc"), "04000000 61626300");
  expectForm(AnsiString(), "01000000 00");
  expectForm(WideString(u"\u00E9"), "02000000 C3A9");
  expectForm(WideString(), "00000000");
  expectForm(WideString(u"\xD800\0"sv), "04000000 EDA080 00");
}

template <class Error, class String>
void ExpectUnreadable(String text, const char* hex, const char* file, uint32_t line) {
  const String before = text;
  const Bytes form = FromHex(hex);
  const uint8_t* cursor = form.data();
  EXPECT_TRUE(ThrowsAt<Error>(file, line, [&] { text.deserialize(cursor, cursor + form.size()); }))
      << hex;
  EXPECT_EQ(cursor, form.data());
  EXPECT_EQ(text.view(), before.view());
}

TEST(String, KeepsItsTextAndTheCursorWhenTheRecordIsBad) {
  // Three bytes cannot hold the four-byte count.
  ExpectUnreadable<DeserializationError, AnsiString>("old", "010000", "", 0);
  // A narrow record holds at least its terminator, so a count of 0 is bad, as is a last byte other
  // than null in the next case.
  ExpectUnreadable<DeserializationError, AnsiString>("old", "00000000", "StringBase", 1454);
  ExpectUnreadable<DeserializationError, AnsiString>("old", "02000000 6162", "StringBase", 1454);
  ExpectUnreadable<DeserializationError, WideString>(u"old", "FFFFFFFF 61", "", 0);
  // The count of 2 ends inside a two-byte sequence. The missing A9 does follow in the input, but
  // it lies outside the record and must not be used.
  ExpectUnreadable<InvalidSequence, WideString>(u"old", "02000000 61C3 A9", "Utf8ToWide", 139);
}

TEST(String, CopiesItsUnitsToAndFromUnalignedBytes) {
  const WideString text = u"a\u20AC";
  // Two units take four bytes. Starting at index 1 puts them at odd offsets, and the zero bytes on
  // both sides show that nothing is written outside the range.
  Bytes bytes(6);
  EXPECT_EQ(WideStringByteSize(text), 4u);
  EXPECT_THROW(CopyWideStringBytes(text, &bytes[1], &bytes[4]), BufferOverflow);
  CopyWideStringBytes(text, &bytes[1], &bytes[5]);
  EXPECT_EQ(bytes, FromHex("00 6100 AC20 00"));
  EXPECT_EQ(BytesToWideString(&bytes[1], bytes.data() + 6).view(), text.view());
}

}  // namespace
}  // namespace kq::vel
