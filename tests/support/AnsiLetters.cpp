#include "support/AnsiLetters.h"

#include <stdexcept>

#include "kq/vel/StringBase.h"

namespace kq::test {
namespace {

bool SurvivesAnsiCodePage(const std::u16string& text) {
  return vel::WideString(vel::AnsiString(vel::WideString(text))).view() == text;
}

AnsiLetters Find() {
  const AnsiLetters candidates[] = {
      {u"\u00E0", u"\u00C0", u"\u00E8"},  // Western European
      {u"\u0436", u"\u0416", u"\u0437"},  // Cyrillic, also in the Japanese and Chinese ones
      {u"\u03B1", u"\u0391", u"\u03B2"},  // Greek
  };
  for (const AnsiLetters& letters : candidates) {
    if (SurvivesAnsiCodePage(letters.lower + letters.upper + letters.later)) return letters;
  }
  throw std::runtime_error("the ANSI code page holds none of the letters tried");
}

}  // namespace

const AnsiLetters& LettersOfAnsiCodePage() {
  static const AnsiLetters letters = Find();
  return letters;
}

}  // namespace kq::test
