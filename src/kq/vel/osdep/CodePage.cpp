/*
 * Converts text between UTF-16 units and bytes in two ways. WideToAnsi and AnsiToWide look up a
 * code page and let the system convert through Convert, which calls it once to measure and once to
 * fill the result. WideToBytes and BytesToWide map value to value themselves and use the name only
 * for a check.
 */
#include "kq/vel/osdep/CodePage.h"

#include <iterator>

#include "kq/vel/NumericCast.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Text.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kUnknownEncoding{"_GetCodePageID", 58};

// Convert serves both directions, so its caller hands in the places that its exceptions are to
// name.
struct ConverterSites {
  ThrowSite unknownEncoding;
  ThrowSite measuringFailed;
  ThrowSite convertingFailed;
};
constexpr ConverterSites kNarrowing{{"WideToAnsi", 58}, {"WideToAnsi", 167}, {"WideToAnsi", 177}};
constexpr ConverterSites kWidening{{"AnsiToWide", 58}, {"AnsiToWide", 149}, {"AnsiToWide", 159}};

template <class To, class From>
std::basic_string<To> Convert(TextView<From> text, AnsiView encodingName,
                              int32_t (*convert)(uint32_t, const From*, int32_t, To*, int32_t),
                              const ConverterSites& sites) {
  // Looked up before the test for empty text, so an unknown name throws even then.
  const uint32_t codePage = _GetCodePageID(encodingName);
  if (text.empty()) return {};

  // The system takes the length as a signed count, as the distance between the range's ends.
  const auto length = NumericCast<int32_t>(std::ssize(text));
  const int32_t needed = convert(codePage, text.data(), length, nullptr, 0);
  // Zero can be taken as failure here because empty text has returned already.
  if (needed == 0) throw WithLocation(WinError(), sites.measuringFailed);
  std::basic_string<To> result(static_cast<size_t>(needed), To());
  if (convert(codePage, text.data(), length, result.data(), needed) == 0)
    throw WithLocation(WinError(), sites.convertingFailed);
  return result;
}

void RequireSingleByteEncoding(std::string_view name, const ConverterSites& sites) {
  if (name != AnsiEncoding::kName && name != AsciiEncoding::kName)
    throw WithLocation(InvalidLocale(), sites.unknownEncoding);
}

}  // namespace

uint32_t _GetCodePageID(AnsiView encodingName) {
  if (encodingName == AnsiEncoding::kName) return platform::kCodePageAnsi;
  if (encodingName == AsciiEncoding::kName) return platform::kCodePageAscii;
  if (encodingName == "cp932") return platform::kCodePageShiftJis;
  throw WithLocation(InvalidLocale(), kUnknownEncoding);
}

std::string WideToAnsi(WideView text, AnsiView encodingName) {
  return Convert(text, encodingName, platform::WideToCodePage, kNarrowing);
}

std::u16string AnsiToWide(AnsiView text, AnsiView encodingName) {
  return Convert(text, encodingName, platform::CodePageToWide, kWidening);
}

// A null pointer or a limit of 0 or less gives empty text, though the name is still checked. The
// limit is tested before the byte, so text[maxLength] is never read.
std::u16string AnsiToWide(const char* text, int32_t maxLength, AnsiView encodingName) {
  int32_t length = 0;
  while (text && length < maxLength && text[length] != '\0') ++length;
  return AnsiToWide(AnsiView(text, static_cast<size_t>(length)), encodingName);
}

std::string WideToBytes(WideView text, AnsiView encodingName) {
  RequireSingleByteEncoding(encodingName, kNarrowing);
  std::string bytes;
  for (const char16_t unit : text) bytes += unit <= UINT8_MAX ? static_cast<char>(unit) : '?';
  return bytes;
}

std::u16string BytesToWide(AnsiView text, AnsiView encodingName) {
  RequireSingleByteEncoding(encodingName, kWidening);
  std::u16string units;
  // Without the cast, a signed char would be sign-extended: byte 0xE9 would become 0xFFE9 rather
  // than 0x00E9.
  for (const char byte : text) units += static_cast<uint8_t>(byte);
  return units;
}

}  // namespace kq::vel::osdep
