/*
 * Exercises the C interface of an INI document against real files in a temporary folder. The
 * fixture gives each test one document and one folder: read() puts a text into a.ini and loads it,
 * written() saves the document there and returns the bytes, and contents() flattens the document
 * into one string to compare. The document lives through the whole test, so options set in an
 * early step still hold in the later ones. The last test checks the list template on its own,
 * without a document.
 */
#include "inifile/IniDoc.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "inifile/ItemList.h"
#include "kq/vel/StringBase.h"
#include "platform/Files.h"
#include "support/System.h"
#include "support/TempFolder.h"

namespace {

using namespace std::string_literals;

class IniDocTest : public testing::Test {
 protected:
  ~IniDocTest() override { IniDoc_Destroy(doc); }

  // The new document is in place before the old one is destroyed, so the destructor still has
  // exactly one to free.
  void makeSorted() { IniDoc_Destroy(std::exchange(doc, IniDoc_Create(true))); }

  std::string path(std::u16string_view name = u"a.ini") const {
    return kq::vel::AnsiString(folder.path(name)).c_str();
  }

  int32_t read(std::string_view text) {
    folder.write("a.ini", text);
    return IniDoc_ReadFile(doc, path().c_str());
  }

  // Saves over the same a.ini that read() fills. A failed save is reported but does not stop the
  // test, since the fatal assertions of GoogleTest need a function without a result.
  std::string written() {
    EXPECT_EQ(IniDoc_WriteFile(doc, path().c_str()), 0);
    return folder.read("a.ini");
  }

  // "[section]tag=value;..." for the whole document.
  std::string contents() const {
    std::string text;
    const char* section = nullptr;
    // Sections and items count from 1, and the loop ends at the first index for which no section
    // is found.
    for (int32_t i = 1; IniDoc_NthSectionName(doc, i, &section); ++i) {
      text += "["s + section + "]";
      for (int32_t j = 1; j <= IniDoc_ItemCount(doc, section); ++j) {
        const char* tag = nullptr;
        const char* value = nullptr;
        IniDoc_NthItemName(doc, section, j, &tag);
        IniDoc_NthItemValue(doc, section, j, &value);
        text += tag + "="s + value + ";";
      }
    }
    return text;
  }

  // Folders count too: after writing "a.TMP/x", the folder a.TMP is one entry and x is not
  // counted.
  size_t fileCount() const {
    return std::distance(std::filesystem::directory_iterator(folder.native()), {});
  }

  // Checks what a getter makes of a value; the expected value counts only with the result 1.
  template <typename T>
  void expectGet(int32_t (*get)(IniDoc*, const char*, const char*, T*), const char* text,
                 int32_t result, std::type_identity_t<T> expected = T(1)) {
    // The output starts at 1, which is also the default expectation, so a call that names only a
    // result also checks that the getter left the output alone. "12a" read as an integer, for
    // example, must give -5021 and leave 1.
    IniDoc_PutRawString(doc, "s", "k", text);
    T value(1);
    EXPECT_EQ(get(doc, "s", "k", &value), result) << text;
    EXPECT_EQ(value, expected) << text;
  }

  kq::test::TempFolder folder;
  // Owned by the fixture; a test that creates further documents must destroy them itself.
  IniDoc* doc = IniDoc_Create(false);
};

TEST_F(IniDocTest, ReadsByItsOptions) {
  // The cases run on one document, so each also shows that a read replaces what was there. In the
  // second, [ S] continues [s] and "A =2" replaces a=1, while the first spellings stay. Numbered
  // lines join only while they follow each other: "j Line" comes between "j Line1" and "j Line2"
  // and keeps them apart. The text with a zero byte needs the s suffix, or it would end at that
  // byte.
  const struct {
    uint32_t options;
    std::string text;
    const char* contents;
  } cases[] = {
      {2, "x=0\n [ s ] rest\n a b = 1 = 2 \n;c=3\n[]\n[t\n=4\nlast=5", "[s]a b=1 = 2;last=5;"},
      {2, "[s]\na=1\n[t]\n[ S]\nA =2\nb=3", "[s]a=2;b=3;[t]"},
      {2, "[s]\na =\nb = \"\"\nc = \"\nd = ' '\ne=\" \"", "[s]b=;c=\";d=' ';e= ;"},
      {5, "[s]\na =\nb = \"x\"\nc = 'y'", "[s]a=;b=\"x\";c=y;"},
      {8, "a:1\nb := 2\n[s]\nc=d:e", "[(null)]a=1;b=2;[s]c=d:e;"},
      {2, "\xEF\xBB\xBF[s]\ra=1\0b=2"s, "[s]a=1;b=2;"},
      {2, "[s]\nk Line01=a\nK Line7=b\nj Line1=c\nj Line=d\nj Line2=e",
       "[s]k=ab;j=c;j Line=d;j Line2=e;"},
      {2, "[s]\nAddress Line1=a\nPhone Line2=b", "[s]Address=a;Phone Line2=b;"},
      {2, "", ""},
  };
  for (const auto& each : cases) {
    IniDoc_SetReadOptions(doc, each.options);
    EXPECT_EQ(read(each.text), 0);
    EXPECT_EQ(contents(), each.contents);
  }
}

TEST_F(IniDocTest, CountsLinesWhateverEndsThem) {
  // The long comment makes the file span several blocks.
  for (const std::string end : {"\n", "\r", "\r\n", "\n\r"}) {
    read(";" + std::string(4166, 'x') + end + "[s]" + end + "bad" + end + end + "k=1" + end);
    EXPECT_EQ(IniDoc_SectionLine(doc, "s"), 2);
    EXPECT_EQ(IniDoc_FirstBadLine(doc), 3);
    EXPECT_EQ(IniDoc_ItemLine(doc, "s", "k"), 5);
    EXPECT_EQ(IniDoc_LastAccessLine(doc), 5);
  }
  // A new read forgets the earlier bad line, and what is put by a call instead of read from a file
  // has no line, hence -1.
  read("[s]");
  IniDoc_PutInt(doc, "t", "k", 1);
  EXPECT_EQ(IniDoc_FirstBadLine(doc), -1);
  EXPECT_EQ(IniDoc_SectionLine(doc, "t"), -1);
  EXPECT_EQ(IniDoc_ItemLine(doc, "t", "k"), -1);
}

TEST_F(IniDocTest, KeepsItsContentsWhenAFileIsMissingOrWide) {
  read("[s]");
  // These are the byte order marks of UTF-16 and of big-endian UTF-32. The last begins with zero
  // bytes, so it too needs the s suffix to keep its length.
  for (const auto& mark : {"\xFF\xFE"s, "\xFE\xFF"s, "\0\0\xFE\xFF"s})
    EXPECT_EQ(read(mark + "[t]"), -3);
  EXPECT_EQ(IniDoc_ReadFile(doc, path(u"missing").c_str()), -5001);
  EXPECT_EQ(IniDoc_ReadFile(doc, nullptr), -5001);
  // One check covers the five failed reads above, as none of them may clear the document.
  EXPECT_EQ(contents(), "[s]");
}

TEST_F(IniDocTest, WritesEachKindOfValue) {
  IniDoc_PutString(doc, "s", "text", "a\t\n\"\\\r\x7F\xE9");
  IniDoc_PutRawString(doc, "s", "raw", "a\\b");
  IniDoc_PutString(doc, "s", "null", nullptr);
  IniDoc_PutInt(doc, "t", "int", INT32_MIN);
  IniDoc_PutUInt(doc, "t", "uint", UINT32_MAX);
  IniDoc_PutDouble(doc, "t", "double", -1.5e-300);
  IniDoc_PutBool(doc, "t", "bool", false);
  // A name that is empty or only blanks is refused, and section u must not appear in the file
  // below.
  EXPECT_EQ(IniDoc_PutInt(doc, "", "k", 1), -6);
  EXPECT_EQ(IniDoc_PutInt(doc, "u", " ", 1), -6);
  EXPECT_EQ(
      written(),
      "[s]\r\ntext = \"a\\t\\n\\\"\\\\\\x0d\\x7f\xE9\"\r\nraw = \"a\\b\"\r\nnull = \"\"\r\n\r\n"
      "[t]\r\nint = -2147483648\r\nuint = 4294967295\r\ndouble = -1.50000000000000e-300\r\n"
      "bool = False\r\n\r\n");

  IniDoc_RemoveSection(doc, "t");
  IniDoc_RemoveSection(doc, "s");
  // With neither quotes nor escapes, the line feed in the value becomes a real line break in the
  // file.
  IniDoc_PutStringEx(doc, "t", "k", "a\nb", false, false);
  // These options take the place of the defaults, so the blanks around the equals sign go as well.
  IniDoc_SetWriteOptions(doc, 80, 0, IniWriteByteOrderMark);
  EXPECT_EQ(written(), "\xEF\xBB\xBF[t]\r\nk=a\r\nb\r\n\r\n");
}

TEST_F(IniDocTest, HandsTextsOutInThreeWays) {
  // An unknown escape loses only its backslash, and \x needs two hexadecimal digits: \x4A gives J,
  // but \xZ1 gives xZ1 and \x4 gives x4.
  IniDoc_PutRawString(doc, "s", "k", R"(\t\n\"\\\x4A"\q\xZ1\x4)");
  const char* text = nullptr;
  EXPECT_EQ(IniDoc_GetString(doc, " S ", "K", &text), 1);
  EXPECT_STREQ(text, "\t\n\"\\J\"qxZ1x4");

  // The long value comes first, so that remains of it would show behind the three characters of
  // the second.
  for (const size_t length : {5000, 3}) {
    IniDoc_PutString(doc, "s", "long", std::string(length, 'x').c_str());
    IniDoc_GetRawString(doc, "s", "long", &text);
    EXPECT_EQ(text, std::string(length, 'x'));
  }

  char* copy = nullptr;
  EXPECT_EQ(IniDoc_GetStringCopy(doc, "s", "long", &copy), 1);
  EXPECT_STREQ(copy, "xxx");
  // The copy belongs to the caller and is released with free().
  std::free(copy);

  char buffer[4];
  EXPECT_EQ(IniDoc_GetRawStringIntoBuffer(doc, "s", "k", buffer, sizeof buffer), 1);
  // Four bytes hold three characters and the terminator. A shortened text still counts as found,
  // with the result 1.
  EXPECT_STREQ(buffer, "\\t\\");
  EXPECT_EQ(IniDoc_GetStringIntoBuffer(doc, "s", "absent", buffer, sizeof buffer), 0);
  // A missing item empties the buffer instead of leaving the previous text in it.
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(IniDoc_GetStringIntoBuffer(doc, "s", "k", nullptr, 0), 1);
}

TEST_F(IniDocTest, ConvertsOnlyWholeValuesInRange) {
  expectGet(IniDoc_GetInt, " -12 ", 1, -12);
  expectGet(IniDoc_GetInt, "-2147483648", 1, INT32_MIN);
  // A blank value gives 0, as an absent one does, and not a conversion error.
  expectGet(IniDoc_GetInt, " ", 0);
  // 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits, so the range has to
  // be checked before narrowing.
  for (auto text : {"12a", "1 2", "2147483648", "4294967296", "+-1", "-", "0x1"}) {
    expectGet(IniDoc_GetInt, text, -5021);
  }
  expectGet(IniDoc_GetUInt, "+4294967295", 1, UINT32_MAX);
  for (auto text : {"-1", "-0", "4294967296"}) expectGet(IniDoc_GetUInt, text, -5022);

  expectGet(IniDoc_GetDouble, "+2.5e-1", 1, 0.25);
  // Hexadecimal 1.8 is 1.5, and p1 doubles it, which gives -3 with the sign.
  expectGet(IniDoc_GetDouble, "-0x1.8p1", 1, -3);
  expectGet(IniDoc_GetDouble, " -INF ", 1, -std::numeric_limits<double>::infinity());
  for (auto text : {"1,5", "1e999", "--1", "1x"}) expectGet(IniDoc_GetDouble, text, -5023);

  expectGet(IniDoc_GetBool, " FALSE ", 1, false);
  expectGet(IniDoc_GetBool, "yes", -5024);
  // The setting reaches beyond names: " FALSE " was accepted above, and now the same word is an
  // error.
  IniDoc_SetCaseSensitive(doc, true);
  expectGet(IniDoc_GetBool, "FALSE", -5024);
}

TEST_F(IniDocTest, SpreadsALongValueOverLinesAndReadsItBackWhole) {
  // The width is 20. "k = " and 16 characters just fit, and a 17th forces a split. "k Line0001 = "
  // takes 13, which leaves 7 characters a line, or 5 inside quotes. With a break character, a line
  // ends after the last one that fits: of "0,2,4" only "0,2," is kept. Without one in reach, the
  // line is simply filled, as with "45678".
  const struct {
    const char* value;
    bool quoted;
    char breakCharacter;
    const char* lines;
  } cases[] = {
      {"0123456789abcdef", false, 0, "k = 0123456789abcdef\r\n"},
      {"0123456789abcdefg", false, 0,
       "k Line0001 = 0123456\r\nk Line0002 = 789abcd\r\nk Line0003 = efg\r\n"},
      {"0,2,456789,bcde", true, ',',
       "k Line0001 = \"0,2,\"\r\nk Line0002 = \"45678\"\r\nk Line0003 = \"9,\"\r\nk Line0004 = "
       "\"bcde\"\r\n"},
      // Unquoted, the blank would be lost at the end of its line.
      {"012345 789abcdefg", false, 0,
       "k Line0001 = \"01234\"\r\nk Line0002 = \"5 789\"\r\nk Line0003 = \"abcde\"\r\nk Line0004 = "
       "\"fg\"\r\n"},
  };
  for (const auto& each : cases) {
    IniDoc_SetWriteOptions(doc, 20, each.breakCharacter, IniWriteDefaults);
    IniDoc_PutStringEx(doc, "s", "k", each.value, each.quoted, false);
    const std::string text = written();
    EXPECT_EQ(text, "[s]\r\n"s + each.lines + "\r\n");
    read(text);
    EXPECT_EQ(contents(), "[s]k="s + each.value + ";");
  }
}

TEST_F(IniDocTest, KeepsCommentsOnRequestAndPassesThemOn) {
  const std::string text = ";1\r\n[s]\r\n ;2\r\na = 1\r\n;3\r\nb = 2\r\n\r\n[t]\r\nbad\r\n";
  read(text);
  // Without the options for comments, a line that cannot be parsed is dropped along with them.
  EXPECT_EQ(written(), "[s]\r\na = 1\r\nb = 2\r\n\r\n[t]\r\n\r\n");

  IniDoc_SetReadOptions(doc, IniReadComments);
  IniDoc_SetWriteOptions(doc, 80, 0, IniWriteDefaults | IniWriteComments);
  read(text);
  EXPECT_EQ(written(), text);

  EXPECT_EQ(IniDoc_RemoveItem(doc, "s", "a"), 1);
  EXPECT_EQ(IniDoc_RemoveItem(doc, "s", "b"), 1);
  EXPECT_EQ(IniDoc_RemoveItem(doc, "s", "b"), 0);
  EXPECT_EQ(IniDoc_RemoveSection(doc, "t"), 1);
  IniDoc_PutInt(doc, "new", "k", 1);
  // Comments outlive what they stood above. ";1" stays with [s], while those of the removed items
  // and section end up behind the last section, even behind [new], which was added after the
  // removals.
  EXPECT_EQ(written(), ";1\r\n[s]\r\n\r\n[new]\r\nk = 1\r\n\r\n ;2\r\n;3\r\n\r\nbad\r\n");
}

TEST_F(IniDocTest, ASortedDocumentStaysInOrder) {
  makeSorted();
  read("[t]\nz Line1=a\nz Line2=b\nB=1\n[S]");
  IniDoc_PutInt(doc, "t", "a", 2);
  IniDoc_PutInt(doc, "r", "k", 3);
  EXPECT_EQ(contents(), "[r]k=3;[S][t]a=2;B=1;z=ab;");

  // Names differing only in case are still equal here, so T collides with the existing t and the
  // section keeps its name.
  EXPECT_EQ(IniDoc_RenameSection(doc, "r", "T"), 0);
  EXPECT_EQ(IniDoc_RenameSection(doc, "r", "u"), 1);
  // The result is false although the switch takes effect, so it is no sign of failure. The
  // document is sorted again by bytes, which puts B before a.
  EXPECT_FALSE(IniDoc_SetCaseSensitive(doc, true));
  EXPECT_EQ(contents(), "[S][t]B=1;a=2;z=ab;[u]k=3;");
  EXPECT_EQ(IniDoc_HasItem(doc, "t", "B"), 1);
  EXPECT_EQ(IniDoc_HasItem(doc, "t", "b"), 0);
  IniDoc_PutInt(doc, "t", " b", 4);
  EXPECT_EQ(IniDoc_HasItem(doc, "t", " b"), 1);
}

TEST_F(IniDocTest, WithoutReplaceTheFirstOfEqualTagsIsFound) {
  EXPECT_TRUE(IniDoc_SetReplace(doc, false));
  read("[t]\nk=1\nk=2\na=0\n[s]\nb=0\na=0");
  // Equal tags must keep their order while being sorted, or the lookup below would no longer find
  // k=1.
  IniDoc_SortSection(doc, "t");
  IniDoc_PutInt(doc, "t", "k", 3);
  // Orders the sections only: the items of s stay as b, a.
  IniDoc_SortSections(doc);
  EXPECT_EQ(contents(), "[s]b=0;a=0;[t]a=0;k=1;k=2;k=3;");
  int32_t value = 0;
  IniDoc_GetInt(doc, "t", "k", &value);
  EXPECT_EQ(value, 1);

  const char* name = nullptr;
  for (const int32_t index : {-1, 0, 3}) EXPECT_EQ(IniDoc_NthSectionName(doc, index, &name), 0);
}

TEST_F(IniDocTest, TheUnnamedSectionIsWrittenFirstWhereverItSorts) {
  IniDoc_SetReadOptions(doc, IniReadLooseSyntax);
  read("a=1\n[#]\nb=2");
  // Among the names "#" comes before "(null)", so sorting moves the unnamed section to second
  // place. Written there without a heading, its items would be read back as part of [#].
  IniDoc_Sort(doc);
  EXPECT_EQ(written(), "a = 1\r\n\r\n[#]\r\nb = 2\r\n\r\n");
}

TEST_F(IniDocTest, ASafeSaveTouchesNoOtherFile) {
  read("[s]");
  // Takes a name of the kind used for temporary files, so the save has to find another one and
  // leave this file alone.
  folder.write("ini$$0.TMP", "other");
  EXPECT_EQ(written(), "[s]\r\n\r\n");
  EXPECT_EQ(folder.read("ini$$0.TMP"), "other");

  IniDoc_SetWriteOptions(doc, 80, 0, IniWriteSafely);
  folder.write("b.TMP", "old");
  EXPECT_EQ(IniDoc_WriteFile(doc, path(u"b.TMP").c_str()), 0);
  EXPECT_EQ(folder.read("b.TMP"), "[s]\r\n\r\n");
  // The three are a.ini, ini$$0.TMP and b.TMP, so no temporary file is left behind.
  EXPECT_EQ(fileCount(), 3U);
}

TEST_F(IniDocTest, TheTargetOfASafeSaveIsNeverMissing) {
  read("[s]");
  std::atomic<int> misses = 0;
  {
    // Leaving the block asks the watcher to stop and joins it, so the count is final when it is
    // read below.
    const std::jthread watcher([&, target = folder.path(u"a.ini")](const std::stop_token& stop) {
      while (!stop.stop_requested()) misses += kq::platform::QueryFile(target.c_str()) ? 0 : 1;
    });
    for (int i = 0; i < 50; ++i) EXPECT_EQ(IniDoc_WriteFile(doc, path().c_str()), 0);
  }
  EXPECT_EQ(misses, 0);
}

TEST_F(IniDocTest, DocumentsSavedInOneFolderAtOnceKeepToTheirOwnFiles) {
  const auto save = [&](const std::string& name) {
    // The threads share the folder but not a document. Section and file have the same name, so a
    // mix-up between threads shows in the text.
    IniDoc* own = IniDoc_Create(false);
    for (int i = 0; i < 100 && !HasFailure(); ++i) {
      IniDoc_PutInt(own, name.c_str(), "k", i);
      EXPECT_EQ(IniDoc_WriteFile(own, (path(u"") + '\\' + name).c_str()), 0);
      EXPECT_EQ(folder.read(name), "[" + name + "]\r\nk = " + std::to_string(i) + "\r\n\r\n");
    }
    IniDoc_Destroy(own);
  };
  // The vector joins its threads when it is destroyed, which is before the fixture removes the
  // folder.
  std::vector<std::jthread> threads;
  for (const char* name : {"a", "b", "c", "d"}) threads.emplace_back(save, name);
}

TEST_F(IniDocTest, AFullDiskCostsNeitherTheTargetNorSpace) {
  read("[s]\nk=1");
  if (!kq::test::LimitFileSize(4)) GTEST_SKIP() << "no limit on the size of files here";
  const int32_t result = IniDoc_WriteFile(doc, path().c_str());
  // The limit is lifted before anything is checked, so that it does not affect the reading, the
  // reports or later tests.
  kq::test::LimitFileSize({});
  EXPECT_EQ(result, -28);
  EXPECT_EQ(folder.read("a.ini"), "[s]\nk=1");
  // The unfinished temporary file must be gone as well.
  EXPECT_EQ(fileCount(), 1U);
}

TEST_F(IniDocTest, AFolderIsNoFileToRead) {
  read("[s]");
  folder.write("d/x", "");
  EXPECT_EQ(IniDoc_ReadFile(doc, path(u"d").c_str()), -5001);
  EXPECT_EQ(contents(), "[s]");
}

TEST_F(IniDocTest, AFailedSaveLeavesTheTargetAsItWas) {
  read("[s]\nk=0123456789");
  // Makes a.TMP a folder, so that no file of this name can be written.
  folder.write("a.TMP/x", "");
  EXPECT_EQ(IniDoc_WriteFile(doc, ""), -22);
  EXPECT_EQ(IniDoc_WriteFile(doc, path(u"a.TMP").c_str()), -13);
  EXPECT_EQ(IniDoc_WriteFile(doc, path(u"missing\\a.ini").c_str()), -13);
  IniDoc_SetWriteOptions(doc, 80, 0, IniWriteSafely);
  EXPECT_EQ(IniDoc_WriteFile(doc, path().c_str()), -5004);
  // Without blanks, "k=0123456789" takes 12 characters and has to be split, but "k Line0001="
  // already fills all 11 and leaves no room for the value.
  IniDoc_SetWriteOptions(doc, 11, 0, 0);
  EXPECT_EQ(IniDoc_WriteFile(doc, path().c_str()), -2);
  EXPECT_EQ(fileCount(), 2U);

  // Occupies the names from 0 to 999, after which the save gives up with an error instead of
  // overwriting one.
  for (int i = 0; i < 1000; ++i) folder.write("ini$$" + std::to_string(i) + ".TMP", "");
  IniDoc_SetWriteOptions(doc, 80, 0, IniWriteDefaults);
  EXPECT_EQ(IniDoc_WriteFile(doc, path().c_str()), -5003);
  EXPECT_EQ(folder.read("a.ini"), "[s]\nk=0123456789");
}

TEST_F(IniDocTest, NoticesWhenItsFileChangesOrGoes) {
  EXPECT_EQ(IniDoc_FileChanged(doc), -4);
  read("[s]");
  EXPECT_EQ(IniDoc_FileChanged(doc), 0);
  const auto file = folder.native() / "a.ini";
  // An older time counts as a change too, and a whole hour does not depend on how finely the file
  // system keeps time.
  last_write_time(file, last_write_time(file) - std::chrono::hours(1));
  EXPECT_EQ(IniDoc_FileChanged(doc), 1);
  // Saving takes note of the new time, so the document's own write is not reported as a change.
  written();
  EXPECT_EQ(IniDoc_FileChanged(doc), 0);
  std::filesystem::remove(file);
  EXPECT_EQ(IniDoc_FileChanged(doc), -22);
}

TEST(ItemList, CountsFromOneAndComparesBytesByDefault) {
  using List = kq::ini::ItemList<char>;
  List list;
  EXPECT_EQ(list.getPointer(List::kEnd), nullptr);
  list.insert(List::kEnd, 'b');
  list.insert(List::kFront, 'd');
  // The list is now d, b, b. A search from 3 finds the b there, and one for d from 2 finds nothing
  // and gives 0.
  list.insert(2, 'b');
  EXPECT_EQ(list.find('b', 3), 3);
  EXPECT_EQ(list.find('d', 2), 0);
  list.sort();
  list.insertInOrder('c');
  list.remove(List::kEnd);
  // Sorting gives b, b, d, then c goes in before d, and the removal at the end takes d away.
  EXPECT_EQ(std::string(list.begin(), list.end()), "bbc");
  // Bisecting gives the first of equal items.
  EXPECT_EQ(list.bisect('b'), 1);
  EXPECT_EQ(list.bisect('a'), 0);
}

}  // namespace
