#pragma once

#include <cstdint>
#include <string>

namespace kq::platform {

inline constexpr uint32_t kCodePageAnsi = 0;  // UTF-8 on Linux.
inline constexpr uint32_t kCodePageShiftJis = 932;
inline constexpr uint32_t kCodePageAscii = 20127;
inline constexpr uint32_t kCodePageUtf8 = 65001;

// The number of the code page that kCodePageAnsi stands for; kCodePageUtf8 on Linux.
uint32_t AnsiCodePage();

// Convert a text that is not empty, replacing what can't be converted, and add no NUL. They return
// the length of the result, or 0 with the last error set. With a capacity of 0 they only measure.
int32_t WideToCodePage(uint32_t codePage, const char16_t* text, int32_t length, char* out,
                       int32_t capacity);
int32_t CodePageToWide(uint32_t codePage, const char* text, int32_t length, char16_t* out,
                       int32_t capacity);

// The locale of Windows' comparisons: 0x400, which Windows' own headers call the user's default
// (LOCALE_USER_DEFAULT). The library has always passed this number, though it named it the system's
// default (0x800), and keeps to the number so that names sort as they always did.
inline constexpr uint32_t kCompareLocale = 0x400;

inline constexpr int kCompareFailed = 0;
inline constexpr int kCompareLess = 1;
inline constexpr int kCompareEqual = 2;
inline constexpr int kCompareGreater = 3;

// Windows compares by the rules of the default locale; Linux by the case-folded characters,
// whatever the locale. Narrow text is in the ANSI code page. Neither pointer may be null.
int CompareTextNoCase(const char16_t* a, int32_t aLength, const char16_t* b, int32_t bLength);
int CompareTextNoCase(const char* a, int32_t aLength, const char* b, int32_t bLength);

// Where the character of the ANSI code page that ends at `position` begins, which may be more than
// one byte back; `text` when `position` is `text`.
const char* PreviousCharacter(const char* text, const char* position);

// Bytes that compare as CompareTextNoCase compares their texts. False sets the last error.
bool MakeNoCaseKey(const char16_t* text, int32_t length, std::string& key);

}  // namespace kq::platform
