#pragma once

#include <string>

#include "kq/vel/TextView.h"

// Narrow text travels between machines as UTF-8, whatever the ANSI code page at either end, so that
// a letter keeps its meaning between systems whose code pages differ.
namespace kq::vel::osdep {

// Whether the ANSI code page is UTF-8, as it always is on Linux. Then narrow text is on the network
// as it is, and needs no recoding.
bool AnsiIsUtf8();

// A character that the ANSI code page lacks becomes what WideToAnsi makes of it, and bytes that are
// not UTF-8 become what the system makes of them (U+FFFD). These throw WinError when the system
// refuses.
std::string AnsiToUtf8(AnsiView text);
std::string Utf8ToAnsi(AnsiView text);

}  // namespace kq::vel::osdep
