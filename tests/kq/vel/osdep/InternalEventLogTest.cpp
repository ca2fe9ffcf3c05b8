/*
 * Checks an event log kept as an HTML file of fixed size that serves as a ring of rows. Three
 * padded numbers at the top give the rows used, the newest row and the row count, and rows of
 * equal length follow a fixed preamble. Tests write through a log object, then read the file back
 * from the folder and compare raw bytes or one letter for each row. Several objects may have the
 * same file open, so the state that counts is the file's.
 */
#include "kq/vel/osdep/InternalEventLog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/osdep/CodePage.h"
#include "support/Bytes.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

namespace kq::vel::osdep {
namespace {

// Each of the three header lines takes 4 + 10 + 3 + 1 = 18 bytes, 54 together. The other 563 are
// the fixed HTML before the first row.
constexpr size_t kFirstRow = 54 + 563;
// The last cell starts at 419 and holds 255 bytes, and the 11 bytes that close the row bring it to
// 685.
constexpr size_t kRowSize = 685;
constexpr std::string_view kTail = "</table>\n</body>\n</html>\n";
// 42 bytes long. An unmarked row has spaces in place of the anchor, so its first text starts at
// offset 42 too.
constexpr std::string_view kMark = R"(<tr bgcolor="#FFD700"><td><a name="X"></a>)";

std::string Header(const std::string& used, const std::string& newest, const std::string& rows) {
  std::string header;
  // Works on a copy of each number, padded with spaces to ten characters so that the header's
  // length never changes.
  for (std::string number : {used, newest, rows}) {
    number.resize(10, ' ');
    header += "<!--" + number + "-->\n";
  }
  return header;
}

class EventLog : public testing::Test {
 protected:
  InternalEventLog open(uint32_t rows, uint32_t minimumPriority = 0) const {
    return {folder.path(u"log.html").c_str(), rows, minimumPriority};
  }

  // Writes an entry for each letter.
  void write(uint32_t rows, std::string_view letters) const {
    // Opening alone already fits the file to the number of rows, so a call without letters tests
    // just that.
    InternalEventLog log = open(rows);
    for (const char& letter : letters) {
      EXPECT_TRUE(log.writeEntry(AbsTime::minimum(), 1, "", 1, {&letter, 1}));
    }
  }

  std::string file() const { return folder.read("log.html"); }
  std::string header() const { return file().substr(0, 54); }
  // Rows count from 1, as the header's newest row does.
  std::string row(size_t index) const {
    return file().substr(kFirstRow + (index - 1) * kRowSize, kRowSize);
  }

  // The first letter of each row's description, with a star before a marked row's.
  std::string letters() const {
    // The division drops the tail, whose 25 bytes are less than a row.
    const size_t rows = (file().size() - kFirstRow) / kRowSize;
    EXPECT_EQ(file().substr(kFirstRow + rows * kRowSize), kTail);
    std::string letters;
    for (size_t i = 1; i <= rows; ++i) {
      if (row(i).starts_with(kMark)) letters += '*';
      // An unused row yields a space here.
      letters += row(i)[419];
    }
    return letters;
  }

  test::TempFolder folder;
};

TEST_F(EventLog, LaysTheFileOutByteForByte) {
  InternalEventLog log = open(2);
  // With nothing written, the newest row is the last one, so that the next entry goes to row 1.
  EXPECT_EQ(header(), Header("0", "2", "2"));
  ASSERT_TRUE(log.writeRow("noon", "1000", "a.cpp", "42", "odd"));

  // An unused row has the same cell borders as a used one, which keeps the file's size constant
  // from the start.
  std::string empty(kRowSize, ' ');
  const auto put = [](std::string& row, size_t offset, std::string_view text) {
    row.replace(offset, text.size(), text);
  };
  put(empty, 0, R"(<tr bgcolor="#FFFFFF"><td>)");
  for (const size_t offset : {90, 382}) put(empty, offset, "</td><td align=center>");
  for (const size_t offset : {118, 410}) put(empty, offset, "</td><td>");
  put(empty, 674, "</td></tr>\n");
  std::string used = empty;
  put(used, 0, kMark);
  put(used, 42, "noon");
  put(used, 112, "1000");
  put(used, 127, "a.cpp");
  put(used, 404, "42");
  put(used, 419, "odd");

  EXPECT_TRUE(file().starts_with(Header("1", "1", "2") + "<html>\n"));
  EXPECT_EQ(file().substr(kFirstRow), used + empty + std::string(kTail));
}

TEST_F(EventLog, EscapesAndCutsTextsWithinTheirCells) {
  const std::string filler(252, 'x');
  // An escape is kept whole or left out. After 252 letters "&lt;" would end at 256, so it goes,
  // and so does the "y" after it, though that would fit. After 251 letters it ends at exactly 255.
  const std::pair<std::string, std::string> cases[] = {
      {"<b>&", "&lt;b&gt;&amp;"},
      {std::string(300, 'x'), std::string(255, 'x')},
      {filler + "<y", filler},
      {filler.substr(1) + "<y", filler.substr(1) + "&lt;"},
  };
  InternalEventLog log = open(1);
  for (auto [text, cell] : cases) {
    // The log has a single row, so each case overwrites the one before, and the padding must wipe
    // out longer old texts.
    ASSERT_TRUE(log.writeRow(text, text, text, text, text));
    cell.resize(255, ' ');
    EXPECT_EQ(row(1).substr(127, 260), cell + "</td>");
    EXPECT_EQ(row(1).substr(419), cell + "</td></tr>\n");
  }
}

// In the ANSI code page, which takes more than one byte for some of these on either system.
TEST_F(EventLog, CutsTextsAtAWholeCharacter) {
  InternalEventLog log = open(1);
  for (const std::u16string_view character : {u"\u00E9", u"\u20AC", u"\u6F22", u"\U00010400"}) {
    const std::string narrow = WideToAnsi(character);
    if (AnsiToWide(narrow) != character) continue;  // Not in this code page.
    // These lengths put the limit of 255 before, inside and after the character. One of two bytes
    // fits after 253 letters but not after 254, where the cell must end with the filler and not
    // with half a character.
    for (const size_t before : {251, 252, 253, 254}) {
      const std::string filler(before, 'x');
      const std::string text = filler + narrow;
      std::string cell = text.size() <= 255 ? text : filler;
      ASSERT_TRUE(log.writeRow("", "", text, "", text));
      cell.resize(255, ' ');
      EXPECT_EQ(row(1).substr(127, 255), cell) << before << ' ' << test::Hex(narrow);
      EXPECT_EQ(row(1).substr(419, 255), cell) << before << ' ' << test::Hex(narrow);
    }
  }
}

TEST_F(EventLog, KeepsWhatAnotherWriterHasAddedMeanwhile) {
  InternalEventLog log = open(3);
  write(3, "a");
  // This object was opened before "a" was written, so it must read the header again to put "b" in
  // row 2 and not over "a".
  ASSERT_TRUE(log.writeRow("", "", "", "", "b"));
  EXPECT_EQ(letters(), "a*b ");
}

TEST_F(EventLog, ContinuesTheRingOfAnEarlierProcess) {
  write(3, "ab");
  EXPECT_EQ(letters(), "a*b ");
  write(3, "cd");
  // "c" fills row 3 and "d" wraps round to row 1, replacing "a", the oldest.
  EXPECT_EQ(letters(), "*dbc");
  EXPECT_EQ(header(), Header("3", "1", "3"));
}

TEST_F(EventLog, KeepsTheNewestRowsInOrderWhenItsSizeChanges) {
  const struct {
    const char* written;  // To a log of 4 rows.
    uint32_t rows;
    const char* kept;
    const char* afterNextEntry;
  } cases[] = {
      {"", 2, "  ", "*z "},
      {"abc", 2, "b*c", "*zc"},
      {"ab", 5, "a*b   ", "ab*z  "},
      {"abcdef", 5, "cde*f ", "cdef*z"},
      {"abcde", 3, "cd*e", "*zde"},
      {"abcdefg", 2, "f*g", "*zg"},
      {"abc", 0, "", ""},
  };
  for (const auto& [written, rows, kept, afterNextEntry] : cases) {
    // An empty file makes each case start without rows from the one before.
    folder.write("log.html", "");
    write(4, written);
    write(rows, "");
    EXPECT_EQ(letters(), kept) << written;
    write(rows, "z");
    EXPECT_EQ(letters(), afterNextEntry) << written;
  }
}

TEST_F(EventLog, StartsADamagedFileAfresh) {
  write(3, "ab");
  const std::string body = file().substr(54);
  // Numbers must be plain, fit 32 bits and agree with each other and with the file's size.
  // 4294967298 is 2^32 + 2 and would pass for 2 if it were allowed to wrap.
  const std::string damaged[] = {
      "<!--1",
      Header("-1", "2", "3") + body,
      Header("2", "-2", "3") + body,
      Header("2", "2", "-3") + body,
      Header("4", "2", "3") + body,
      Header("2", "4", "3") + body,
      Header("x", "2", "3") + body,
      Header("4294967298", "2", "3") + body,
      Header("9", "9", "9") + body,  // Names rows that the file doesn't have.
  };
  for (const std::string& content : damaged) {
    folder.write("log.html", content);
    write(3, "z");
    EXPECT_EQ(letters(), "*z  ") << content.substr(0, 54);
    EXPECT_EQ(header(), Header("1", "1", "3"));
  }
}

TEST_F(EventLog, DropsLowPrioritiesAndReportsFailures) {
  InternalEventLog log = open(2, 5);
  // Dropping an entry below the minimum priority of 5 counts as success, unlike the failure on the
  // next line.
  EXPECT_TRUE(log.writeEntry(AbsTime::now(), 4, "", 1, "a"));
  EXPECT_FALSE(log.writeEntry(AbsTime::maximum(), 5, "", 1, "b"));
  EXPECT_TRUE(log.writeEntry(AbsTime::now(), 5, nullptr, 1, "c"));
  // Neither the dropped nor the failed entry has used up a row.
  EXPECT_EQ(letters(), "*c ");

  InternalEventLog nowhere(folder.path(u"missing\\log.html").c_str(), 2, 0);
  EXPECT_FALSE(nowhere.isOpen());
  EXPECT_FALSE(nowhere.writeEntry(AbsTime::now(), 5, "", 1, "d"));
}

// Full stops in folder names don't count, and a name without one just gets the extension.
TEST(EventLogName, EndsAtTheProgramNamesFirstFullStop) {
  EXPECT_EQ(GetEventLogFileName(uR"(C:\a.b\tool.main.exe)"), u"tool.html");
  EXPECT_EQ(GetEventLogFileName(uR"(Z:\bin\tool)"), u"tool.html");
}

}  // namespace
}  // namespace kq::vel::osdep
