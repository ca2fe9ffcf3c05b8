#include "kq/vel/osdep/FormatWide.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kq/vel/NumericCast.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/CodePage.h"

namespace kq::vel::osdep {
namespace {

using Integer = FormatArgument::Integer;

constexpr int kNoPrecision = -1;

struct Conversion {
  std::string flags;
  int width = 0;
  int precision = kNoPrecision;
  char16_t type = 0;
};

class Formatter {
 public:
  Formatter(WideView format, std::span<const FormatArgument> arguments)
      : format_(format), arguments_(arguments) {}

  std::u16string run() {
    std::u16string text;
    while (!format_.empty()) {
      const char16_t unit = takeUnit();
      if (unit != u'%' || skip(u"%")) {
        text += unit;
      } else {
        text += convert(takeConversion());
      }
    }
    return text;
  }

 private:
  char16_t takeUnit() {
    if (format_.empty()) throw WithLocation(InvalidArgument());
    const char16_t unit = format_.front();
    format_.remove_prefix(1);
    return unit;
  }

  bool nextIsOneOf(std::u16string_view units) const {
    return !format_.empty() && units.find(format_.front()) != units.npos;
  }

  bool skip(std::u16string_view prefix) {
    if (!format_.starts_with(prefix)) return false;
    format_.remove_prefix(prefix.size());
    return true;
  }

  template <class T>
  T takeArgument() {
    const T* argument = arguments_.empty() ? nullptr : std::get_if<T>(&arguments_.front().value);
    if (!argument) throw WithLocation(InvalidArgument());
    arguments_ = arguments_.subspan(1);
    return *argument;
  }

  int takeNumber() {
    if (skip(u"*")) return NumericCast<int16_t>(takeArgument<Integer>().asSigned);
    int16_t number = 0;
    while (nextIsOneOf(u"0123456789"))
      number = NumericCast<int16_t>(number * 10 + (takeUnit() - u'0'));
    return number;
  }

  Conversion takeConversion() {
    Conversion conversion;
    while (nextIsOneOf(u"-+ #0")) conversion.flags += static_cast<char>(takeUnit());
    conversion.width = takeNumber();
    if (skip(u".")) conversion.precision = takeNumber();
    // The argument knows its size.
    if (!skip(u"I64"))
      while (nextIsOneOf(u"hlLjzt")) takeUnit();
    conversion.type = takeUnit();
    return conversion;
  }

  std::u16string convert(const Conversion& conversion) {
    const auto isOneOf = [&](std::u16string_view types) {
      return types.find(conversion.type) != types.npos;
    };
    if (isOneOf(u"di")) return print<long long>(conversion, "ll", takeArgument<Integer>().asSigned);
    if (isOneOf(u"ouxX"))
      return print<unsigned long long>(conversion, "ll", takeArgument<Integer>().asUnsigned);
    if (isOneOf(u"aAeEfFgG")) return print(conversion, "", takeArgument<double>());
    if (isOneOf(u"c"))
      return pad(conversion, {static_cast<char16_t>(takeArgument<Integer>().asUnsigned)});
    if (!isOneOf(u"s")) throw WithLocation(InvalidArgument());
    const size_t limit =
        conversion.precision < 0 ? WideView::npos : static_cast<size_t>(conversion.precision);
    return pad(conversion, std::u16string(takeArgument<WideView>().substr(0, limit)));
  }

  template <class Number>
  static std::u16string print(const Conversion& conversion, const char* size, Number number) {
    const std::string format =
        '%' + conversion.flags + "*.*" + size + static_cast<char>(conversion.type);
    const auto printTo = [&](char* buffer, size_t capacity) {
      return std::snprintf(buffer, capacity, format.c_str(), conversion.width, conversion.precision,
                           number);
    };
    std::string digits(NumericCast<size_t>(printTo(nullptr, 0)), '\0');
    printTo(digits.data(), digits.size() + 1);
    return BytesToWide(digits);
  }

  static std::u16string pad(const Conversion& conversion, std::u16string text) {
    const auto width = static_cast<size_t>(std::abs(conversion.width));
    const bool alignsLeft = conversion.width < 0 || conversion.flags.find('-') != std::string::npos;
    if (text.size() < width) text.insert(alignsLeft ? text.size() : 0, width - text.size(), u' ');
    return text;
  }

  std::u16string_view format_;
  std::span<const FormatArgument> arguments_;
};

}  // namespace

uint32_t FormatWideList(std::span<char16_t> buffer, WideView format,
                        std::span<const FormatArgument> arguments) {
  if (buffer.empty()) return 0;
  const size_t length = Formatter(format, arguments).run().copy(buffer.data(), buffer.size() - 1);
  buffer[length] = u'\0';
  return NumericCast<uint32_t>(length);
}

}  // namespace kq::vel::osdep
