#include "kq/vel/osdep/WireText.h"

#include "kq/vel/NumericCast.h"
#include "kq/vel/osdep/CodePage.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Text.h"

namespace kq::vel::osdep {
namespace {

template <class To, class From>
std::basic_string<To> ConvertUtf8(TextView<From> text, int32_t (*convert)(uint32_t, const From*,
                                                                          int32_t, To*, int32_t)) {
  if (text.empty()) return {};
  const auto length = NumericCast<int32_t>(std::ssize(text));
  const int32_t needed = convert(platform::kCodePageUtf8, text.data(), length, nullptr, 0);
  if (needed == 0) throw WithLocation(WinError());
  std::basic_string<To> result(static_cast<size_t>(needed), To());
  if (convert(platform::kCodePageUtf8, text.data(), length, result.data(), needed) == 0)
    throw WithLocation(WinError());
  return result;
}

}  // namespace

bool AnsiIsUtf8() {
  static const bool isUtf8 = platform::AnsiCodePage() == platform::kCodePageUtf8;
  return isUtf8;
}

std::string AnsiToUtf8(AnsiView text) {
  return ConvertUtf8<char, char16_t>(AnsiToWide(text), platform::WideToCodePage);
}

std::string Utf8ToAnsi(AnsiView text) {
  return WideToAnsi(ConvertUtf8<char16_t, char>(text, platform::CodePageToWide));
}

}  // namespace kq::vel::osdep
