#pragma once

#include <string>

// Letters beyond ASCII that the ANSI code page holds. A test of text that passes through that code
// page takes them, and so holds on every system: on Windows the code page may be 1252, 1251, 932
// or another, and each holds other letters.
namespace kq::test {

struct AnsiLetters {
  std::u16string lower;  // Before `later` in every order.
  std::u16string upper;  // The capital of `lower`.
  std::u16string later;
};

const AnsiLetters& LettersOfAnsiCodePage();

}  // namespace kq::test
