#include "kq/vel/Guid.h"

#include <bit>
#include <cstring>

#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"
#include "platform/Random.h"

namespace kq::vel {
namespace {

constexpr ThrowSite kGenerationFailed{"MakeGUID", 31};
constexpr ThrowSite kBadDigit{"Guid", 59};
constexpr ThrowSite kBadPunctuation{"Guid", 83};
constexpr ThrowSite kBadLength{"Guid", 269};

constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";
constexpr uint32_t kTextLength = 38;

// The fourth group of the text holds the first bytes of Data4, the fifth the rest.
constexpr size_t kFourthGroupBytes = 2;

}  // namespace

uint8_t ReadHexDigit(const char16_t*& cursor) {
  const char16_t digit = *cursor++;
  if (digit >= u'0' && digit <= u'9') return digit - u'0';
  if (digit >= u'A' && digit <= u'F') return digit - u'A' + 10;
  if (digit >= u'a' && digit <= u'f') return digit - u'a' + 10;
  throw WithLocation(BadGuidString(), kBadDigit);
}

void ReadExpected(char16_t expected, const char16_t*& cursor) {
  if (*cursor++ != expected) throw WithLocation(BadGuidString(), kBadPunctuation);
}

void AppendHexByte(uint8_t byte, WideString& text) {
  text += kHexDigits[byte / 16];
  text += kHexDigits[byte % 16];
}

void Guid::generate() {
  std::array<uint8_t, sizeof(Guid)> bytes{};
  if (!platform::CreateGuid(bytes)) throw WithLocation(InitializationFailure(), kGenerationFailed);
  *this = std::bit_cast<Guid>(bytes);
}

void Guid::parse(WideView text) {
  if (text.size() != kTextLength) throw WithLocation(BadGuidString(), kBadLength);
  const char16_t* cursor = text.data();
  Guid parsed;
  ReadExpected(u'{', cursor);
  parsed.Data1 = ReadHex<uint32_t>(cursor);
  ReadExpected(u'-', cursor);
  parsed.Data2 = ReadHex<uint16_t>(cursor);
  ReadExpected(u'-', cursor);
  parsed.Data3 = ReadHex<uint16_t>(cursor);
  for (size_t i = 0; i < Data4.size(); ++i) {
    if (i == 0 || i == kFourthGroupBytes) ReadExpected(u'-', cursor);
    parsed.Data4[i] = ReadHex<uint8_t>(cursor);
  }
  ReadExpected(u'}', cursor);
  *this = parsed;
}

WideString Guid::toString() const {
  WideString text = u"{";
  const auto appendGroup = [&text](auto number) {
    for (size_t byte = sizeof(number); byte-- > 0;)
      AppendHexByte(static_cast<uint8_t>(number >> (8 * byte)), text);
    text += u'-';
  };
  appendGroup(Data1);
  appendGroup(Data2);
  appendGroup(Data3);
  for (size_t i = 0; i < Data4.size(); ++i) {
    if (i == kFourthGroupBytes) text += u'-';
    AppendHexByte(Data4[i], text);
  }
  text += u'}';
  return text;
}

std::strong_ordering Guid::operator<=>(const Guid& other) const noexcept {
  return std::memcmp(this, &other, sizeof(Guid)) <=> 0;
}

void Guid::serialize(uint8_t*& cursor, const uint8_t* end) const {
  SerializeBytes(this, sizeof(Guid), cursor, end);
}

void Guid::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  std::memcpy(this, DeserializeBytes(sizeof(Guid), cursor, end), sizeof(Guid));
}

}  // namespace kq::vel
