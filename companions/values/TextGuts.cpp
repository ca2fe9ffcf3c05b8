#include <string>
#include <string_view>
#include <vector>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/NumericCast.h"
#include "quarn/hxstatic/DisplayFormat.h"
#include "quarn/hxstatic/DisplayParsers.h"
#include "values/Guts.h"

namespace kq::values {
namespace {

// A number, a duration or date in days, or a boolean word as 1 or 0; any other text is 0.
double NumericValue(const std::string& text) {
  if (double number = 0; ParseValueText(text.c_str(), number, kGeneralDisplayFormat)) return number;
  bool truth = false;
  return ParseBoolText(text.c_str(), truth) && truth ? 1.0 : 0.0;
}

double NumericValue(const std::u16string& text) {
  return NumericValue(std::string(vel::AnsiString(text).view()));
}

template <class Interface, class Char>
class TextGuts final : public Guts<TextGuts<Interface, Char>, Interface> {
 public:
  explicit TextGuts(std::basic_string_view<Char> text)
      : text_(text.data(), vel::NumericCast<uint32_t>(text.size())) {}

  bool toBool() const override { return toDouble() != 0.0; }
  double toDouble() const override { return NumericValue(text_); }
  std::weak_ordering order(const TextGuts& other) const { return text_ <=> other.text_; }

  const Char* characters() const override { return text_.c_str(); }
  uint32_t length() const override { return static_cast<uint32_t>(text_.size()); }

 private:
  const std::basic_string<Char> text_;
};

using AnsiGuts = TextGuts<IAnsiStringGuts, char>;
using UnicodeGuts = TextGuts<IUnicodeStringGuts, char16_t>;

// True, since it is never empty, and without a numeric value.
class RawGuts final : public Guts<RawGuts, IRawGuts> {
 public:
  RawGuts(const uint8_t* bytes, uint32_t length) : bytes_(bytes, bytes + length) {}

  bool toBool() const override { return !bytes_.empty(); }
  double toDouble() const override { return 0.0; }
  std::weak_ordering order(const RawGuts& other) const { return bytes_ <=> other.bytes_; }

  void get(const uint8_t*& bytes, uint32_t& length) const override {
    bytes = bytes_.data();
    length = static_cast<uint32_t>(bytes_.size());
  }

 private:
  const std::vector<uint8_t> bytes_;
};

}  // namespace
}  // namespace kq::values

IAnsiStringGuts* NewAnsiGuts(const char* text) { return new kq::values::AnsiGuts(text); }

IAnsiStringGuts* NewAnsiGutsLen(const char* characters, uint32_t length) {
  return new kq::values::AnsiGuts({characters, length});
}

IUnicodeStringGuts* NewUnicodeGuts(const char16_t* text) {
  return new kq::values::UnicodeGuts(text);
}

IUnicodeStringGuts* NewUnicodeGutsLen(const char16_t* units, uint32_t count) {
  return new kq::values::UnicodeGuts({units, count});
}

IRawGuts* NewRawGuts(const uint8_t* bytes, uint32_t length) {
  return new kq::values::RawGuts(bytes, length);
}
