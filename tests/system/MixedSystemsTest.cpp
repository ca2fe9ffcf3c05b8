#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "kq/vel/osdep/CodePage.h"
#include "platform/Text.h"
#include "support/Bytes.h"
#include "system/Fixture.h"

// Texts between a Windows program and a Linux one, through one engine. With HOSKEL_WINE_PEER naming
// the Windows build of this program, the peer runs in it under Wine, whose ANSI code page the
// locale in LC_ALL chooses (scripts/test-mixed runs it with 1252 and 932).
namespace kq::test {
namespace {

using vel::osdep::AnsiToWide;
using vel::osdep::WideToAnsi;

std::string HexOfUnits(const std::u16string& units) {
  return Hex(std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * 2));
}

std::u16string UnitsOfHex(const std::string& digits) {
  const Bytes bytes = FromHex(digits);
  std::u16string units(bytes.size() / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * 2);
  return units;
}

std::string TextOfHex(const std::string& digits) {
  const Bytes bytes = FromHex(digits);
  return std::string(bytes.begin(), bytes.end());
}

Data Text(const std::string& text) {
  return Make<Data>(
      [&](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeString, text.c_str()); });
}

std::string TextOf(const Data& data) {
  char* text = nullptr;
  Must(QRBGetScalarDataValue(data.get(), QRBTypeString, &text));
  std::string copy(text);
  QRBFreeMemory(text);
  return copy;
}

// Writes and reads the variable that its argument names, and says what its own code page makes of
// a text. Each answer is one line:
//   ansi UTF-16   ->  the bytes in the ANSI code page | the text that those bytes stand for
//   write BYTES   ->  written, once the engine has the text
//   read          ->  the bytes of the variable's text
const ChildRole kPeer("TextPeer", [](const Arguments& arguments) {
  const Connection writer = Writer(arguments.at(0));
  const Connection reader = Reader(arguments.at(0));
  Say("code page " + std::to_string(platform::AnsiCodePage()));
  while (const std::optional<std::string> line = Listen()) {
    const size_t space = line->find(' ');
    const std::string verb = line->substr(0, space);
    const std::string digits = space == std::string::npos ? "" : line->substr(space + 1);
    if (verb == "ansi") {
      const std::string ansi = WideToAnsi(UnitsOfHex(digits));
      Say(Hex(ansi) + " | " + HexOfUnits(AnsiToWide(ansi)));
    } else if (verb == "write") {
      Must(QRBWrite(writer.get(), Text(TextOfHex(digits)).get(), kPatience));
      Say("written");
    } else {
      Say(Hex(TextOf(Read(reader))));
    }
  }
  QRBFinish();
  return 0;
});

class MixedSystems : public SystemTest {
 protected:
  std::string ask(ChildProcess& peer, const std::string& line) {
    peer.writeLine(line);
    return peer.readLine().value_or("no answer");
  }
};

TEST_F(MixedSystems, TextsKeepTheirLettersBetweenWindowsAndLinux) {
  const char* windowsProgram = std::getenv("HOSKEL_WINE_PEER");
  if (!windowsProgram) GTEST_SKIP() << "HOSKEL_WINE_PEER names no Windows build of this program";

  const std::string url = newVariable("text");
  const Connection writer = Writer(url);
  const Connection reader = Reader(url);
  ChildProcess peer("wine", {windowsProgram, kPeer.option(), url});
  const std::string codePage = peer.readLine().value_or("no answer");
  ASSERT_TRUE(codePage.starts_with("code page ")) << codePage;
  std::cout << "The peer under Wine has the " << codePage << '\n';
  SCOPED_TRACE("the peer's " + codePage);

  // A text whose letters the code page lacks arrives as what WideToAnsi makes of it there.
  for (const std::u16string text :
       {u"caf\u00E9", u"\u20AC 5", u"\u65E5\u672C\u8868", u"a\u0E01b", u"\U0001F600", u""}) {
    const std::string utf8 = WideToAnsi(text);  // This side's code page is UTF-8.
    const std::string answer = ask(peer, "ansi " + HexOfUnits(text));
    const size_t bar = answer.find(" | ");
    ASSERT_NE(bar, std::string::npos) << answer;
    const std::string ansi = TextOfHex(answer.substr(0, bar));
    const std::string kept = WideToAnsi(UnitsOfHex(answer.substr(bar + 3)));
    SCOPED_TRACE(Hex(utf8) + " is " + Hex(ansi) + " there");

    EXPECT_EQ(ask(peer, "write " + Hex(ansi)), "written");
    EXPECT_EQ(Hex(TextOf(Read(reader))), Hex(kept)) << "from Windows to Linux";

    Must(QRBWrite(writer.get(), Text(utf8).get(), kPatience));
    EXPECT_EQ(ask(peer, "read"), Hex(ansi)) << "from Linux to Windows";
  }
  peer.closeInput();
  EXPECT_EQ(peer.wait(), 0);
}

}  // namespace
}  // namespace kq::test
