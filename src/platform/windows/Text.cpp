#include "platform/Text.h"

#include <windows.h>

#include "platform/windows/Wide.h"

namespace kq::platform {
namespace {

constexpr LCID kLocale = kCompareLocale;
static_assert(kLocale == LOCALE_USER_DEFAULT);

}  // namespace

uint32_t AnsiCodePage() { return GetACP(); }

int32_t WideToCodePage(uint32_t codePage, const char16_t* text, int32_t length, char* out,
                       int32_t capacity) {
  return WideCharToMultiByte(codePage, 0, AsWide(text), length, out, capacity, nullptr, nullptr);
}

int32_t CodePageToWide(uint32_t codePage, const char* text, int32_t length, char16_t* out,
                       int32_t capacity) {
  return MultiByteToWideChar(codePage, 0, text, length, AsWide(out), capacity);
}

int CompareTextNoCase(const char16_t* a, int32_t aLength, const char16_t* b, int32_t bLength) {
  return CompareStringW(kLocale, NORM_IGNORECASE, AsWide(a), aLength, AsWide(b), bLength);
}

int CompareTextNoCase(const char* a, int32_t aLength, const char* b, int32_t bLength) {
  return CompareStringA(kLocale, NORM_IGNORECASE, a, aLength, b, bLength);
}

const char* PreviousCharacter(const char* text, const char* position) {
  return CharPrevExA(CP_ACP, text, position, 0);
}

bool MakeNoCaseKey(const char16_t* text, int32_t length, std::string& key) {
  // A length of 0 is refused; the empty text has to be given by its NUL.
  const auto map = [&](char* out, int capacity) {
    return LCMapStringW(kLocale, LCMAP_SORTKEY | NORM_IGNORECASE, length == 0 ? L"" : AsWide(text),
                        length == 0 ? -1 : length, reinterpret_cast<wchar_t*>(out), capacity);
  };
  const int size = map(nullptr, 0);
  key.resize(size);
  return size != 0 && map(key.data(), size) != 0;
}

}  // namespace kq::platform
