#include "platform/Text.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <iconv.h>

#include "platform/posix/Errno.h"
#include "platform/posix/Unicode.h"

namespace kq::platform {
namespace {

constexpr const char* kUtf16 = "UTF-16LE";

bool IsUtf8(uint32_t codePage) { return codePage == kCodePageAnsi || codePage == kCodePageUtf8; }

std::string CharsetName(uint32_t codePage) {
  return codePage == kCodePageAscii ? "US-ASCII" : "CP" + std::to_string(codePage);
}

// Each unit that can't be converted becomes '?'. Nothing when the system lacks a character set.
template <class To, class From>
std::optional<std::basic_string<To>> Recode(std::basic_string_view<From> text,
                                            const std::string& from, const std::string& to) {
  iconv_t opened = iconv_open(to.c_str(), from.c_str());
  if (reinterpret_cast<intptr_t>(opened) == -1) return std::nullopt;
  const std::unique_ptr<void, decltype(&iconv_close)> converter(opened, iconv_close);

  std::basic_string<To> result;
  auto* input = reinterpret_cast<char*>(const_cast<From*>(text.data()));
  size_t inputLeft = text.size() * sizeof(From);
  while (inputLeft != 0) {
    To chunk[256];
    auto* output = reinterpret_cast<char*>(chunk);
    size_t outputLeft = sizeof(chunk);
    const bool refused =
        iconv(opened, &input, &inputLeft, &output, &outputLeft) == SIZE_MAX && errno != E2BIG;
    result.append(chunk, (sizeof(chunk) - outputLeft) / sizeof(To));
    if (refused && inputLeft != 0) {
      result += To{'?'};
      input += sizeof(From);
      inputLeft -= sizeof(From);
    }
  }
  return result;
}

template <class Char>
int32_t Deliver(const std::optional<std::basic_string<Char>>& text, Char* out, int32_t capacity) {
  if (!text || text->empty()) return Fail(kErrorInvalidParameter);
  if (text->size() > static_cast<size_t>(capacity == 0 ? INT32_MAX : capacity))
    return Fail(kErrorInsufficientBuffer);
  if (capacity != 0) text->copy(out, text->size());
  return static_cast<int32_t>(text->size());
}

template <class Char>
char32_t TakeFolded(std::basic_string_view<Char>& text) {
  const char32_t unit = std::char_traits<Char>::to_int_type(text.front());
  if (unit >= 0x80) return FoldCase(TakeCharacter(text));
  // Nearly all names are ASCII, which needs neither decoding nor a table.
  text.remove_prefix(1);
  return FoldAscii(unit);
}

template <class Char>
int Compare(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  while (!a.empty() && !b.empty()) {
    const char32_t fromA = TakeFolded(a);
    const char32_t fromB = TakeFolded(b);
    if (fromA != fromB) return fromA < fromB ? kCompareLess : kCompareGreater;
  }
  if (!a.empty()) return kCompareGreater;
  return b.empty() ? kCompareEqual : kCompareLess;
}

}  // namespace

uint32_t AnsiCodePage() { return kCodePageUtf8; }

int32_t WideToCodePage(uint32_t codePage, const char16_t* text, int32_t length, char* out,
                       int32_t capacity) {
  const std::u16string_view wide(text, length);
  return Deliver(
      IsUtf8(codePage) ? ToUtf8(wide) : Recode<char>(wide, kUtf16, CharsetName(codePage)), out,
      capacity);
}

int32_t CodePageToWide(uint32_t codePage, const char* text, int32_t length, char16_t* out,
                       int32_t capacity) {
  const std::string_view narrow(text, length);
  return Deliver(
      IsUtf8(codePage) ? ToUtf16(narrow) : Recode<char16_t>(narrow, CharsetName(codePage), kUtf16),
      out, capacity);
}

int CompareTextNoCase(const char16_t* a, int32_t aLength, const char16_t* b, int32_t bLength) {
  return Compare(std::u16string_view(a, aLength), std::u16string_view(b, bLength));
}

int CompareTextNoCase(const char* a, int32_t aLength, const char* b, int32_t bLength) {
  return Compare(std::string_view(a, aLength), std::string_view(b, bLength));
}

const char* PreviousCharacter(const char* text, const char* position) {
  if (position == text) return text;
  // Back over the continuation bytes, 10xxxxxx, to the lead byte that announces them all.
  const char* lead = position - 1;
  while (lead > text && position - lead < 4 && (static_cast<uint8_t>(*lead) & 0xC0) == 0x80) --lead;
  const auto first = static_cast<uint8_t>(*lead);
  const ptrdiff_t size = first < 0xC0 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  // Malformed text is taken a byte at a time.
  return size == position - lead ? lead : position - 1;
}

bool MakeNoCaseKey(const char16_t* text, int32_t length, std::string& key) {
  // UTF-8 sorts as its characters do.
  key.clear();
  for (std::u16string_view rest(text, length); !rest.empty();) AppendUtf8(TakeFolded(rest), key);
  return true;
}

}  // namespace kq::platform
