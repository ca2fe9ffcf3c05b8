#include "kq/vel/osdep/WireText.h"

#include <string>

#include <gtest/gtest.h>

#include "kq/vel/osdep/CodePage.h"
#include "platform/Text.h"
#include "support/Bytes.h"

namespace kq::vel::osdep {
namespace {

struct Letters {
  const char16_t* text;
  const char* utf8;
  // Its bytes in the code pages that have all of its letters; null in the others.
  const char* cp1252;
  const char* cp932;
};

const Letters kLetters[] = {
    {u"caf\u00E9", "caf\xC3\xA9", "caf\xE9", nullptr},
    {u"\u20AC 5", "\xE2\x82\xAC 5", "\x80 5", nullptr},
    {u"\u65E5\u672C\u8868", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xA1\xA8", nullptr,
     "\x93\xFA\x96\x7B\x95\x5C"},
    {u"a\u0E01b",
     "a\xE0\xB8\x81"
     "b",
     nullptr, nullptr},  // Thai, in neither
    {u"\U0001F600", "\xF0\x9F\x98\x80", nullptr, nullptr},
    {u"plain", "plain", "plain", "plain"},
};

// The bytes of the text in this process's ANSI code page, if they are known.
const char* AnsiOf(const Letters& letters) {
  switch (platform::AnsiCodePage()) {
    case platform::kCodePageUtf8:
      return letters.utf8;
    case 1252:
      return letters.cp1252;
    case platform::kCodePageShiftJis:
      return letters.cp932;
    default:
      return nullptr;
  }
}

TEST(WireText, CarriesEachLetterThatTheCodePageHas) {
  EXPECT_EQ(AnsiIsUtf8(), platform::AnsiCodePage() == platform::kCodePageUtf8);
  for (const Letters& letters : kLetters) {
    const std::string ansi = WideToAnsi(letters.text);
    if (const char* known = AnsiOf(letters)) {
      EXPECT_EQ(test::Hex(ansi), test::Hex(known)) << letters.utf8;
      EXPECT_EQ(test::Hex(AnsiToUtf8(ansi)), test::Hex(letters.utf8));
    }
    // One that the code page lacks becomes what WideToAnsi makes of it.
    EXPECT_EQ(test::Hex(Utf8ToAnsi(letters.utf8)), test::Hex(ansi)) << letters.utf8;
  }
  EXPECT_EQ(AnsiToUtf8(""), "");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

}  // namespace
}  // namespace kq::vel::osdep
