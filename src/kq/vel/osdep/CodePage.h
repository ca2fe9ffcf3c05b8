#pragma once

#include <cstdint>
#include <string>

#include "kq/vel/TextView.h"

// Conversion between wide and narrow text. An encoding name is "" (the system's ANSI code page,
// which is UTF-8 on Linux), "US-ASCII" or "cp932"; any other throws InvalidLocale.
namespace kq::vel::osdep {

uint32_t _GetCodePageID(AnsiView encodingName);

// A character that can't be converted is replaced. These throw WinError when the system refuses.
std::string WideToAnsi(WideView text, AnsiView encodingName = {});
std::u16string AnsiToWide(AnsiView text, AnsiView encodingName = {});
// The text ends at its first NUL or after `maxLength` bytes.
std::u16string AnsiToWide(const char* text, int32_t maxLength, AnsiView encodingName = {});

// Without the system: a unit below 256 is the byte of the same value, any other becomes '?'.
// These two don't accept "cp932".
std::string WideToBytes(WideView text, AnsiView encodingName = {});
std::u16string BytesToWide(AnsiView text, AnsiView encodingName = {});

}  // namespace kq::vel::osdep
