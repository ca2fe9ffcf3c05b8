#include "kq/vel/Utf8.h"

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel {
namespace {

constexpr ThrowSite kBadTwoByteSequence{"Utf8ToWide", 52};
constexpr ThrowSite kBadThreeByteSequence{"Utf8ToWide", 61};
constexpr ThrowSite kUnsupportedLead{"Utf8ToWide", 117};
constexpr ThrowSite kTruncatedSequence{"Utf8ToWide", 139};

constexpr char16_t kFirstOfTwoBytes = 0x80;
constexpr char16_t kFirstOfThreeBytes = 0x800;

constexpr uint8_t kContinuation = 0x80;
constexpr uint8_t kTwoByteLead = 0xC0;
constexpr uint8_t kThreeByteLead = 0xE0;
constexpr uint8_t kFourByteLead = 0xF0;
constexpr uint8_t kPayloadMask = 0x3F;

constexpr bool IsContinuation(uint8_t byte) { return (byte & ~kPayloadMask) == kContinuation; }

constexpr uint32_t EncodedSize(char16_t unit) {
  if (unit < kFirstOfTwoBytes) return 1;
  return unit < kFirstOfThreeBytes ? 2 : 3;
}

[[noreturn]] void Reject(ThrowSite site) { throw WithLocation(InvalidSequence(), site); }

// A unit that would have fitted a shorter sequence is refused, so each text has one encoding.
char16_t TakeUnit(const uint8_t*& cursor, const uint8_t* end) {
  const uint8_t* bytes = cursor;
  if (bytes[0] < kContinuation) return *cursor++;
  if (bytes[0] >= kFourByteLead) Reject(kUnsupportedLead);

  const int size = bytes[0] < kThreeByteLead ? 2 : 3;
  if (end - bytes < size) Reject(kTruncatedSequence);
  cursor += size;

  if (size == 2) {
    const int unit = (bytes[0] - kTwoByteLead) * 64 + (bytes[1] & kPayloadMask);
    if (!IsContinuation(bytes[1]) || unit < kFirstOfTwoBytes) Reject(kBadTwoByteSequence);
    return static_cast<char16_t>(unit);
  }
  const int unit = (bytes[0] - kThreeByteLead) << 12 | (bytes[1] & kPayloadMask) << 6 |
                   (bytes[2] & kPayloadMask);
  if (!IsContinuation(bytes[1]) || !IsContinuation(bytes[2]) || unit < kFirstOfThreeBytes)
    Reject(kBadThreeByteSequence);
  return static_cast<char16_t>(unit);
}

}  // namespace

uint32_t Utf8ToWideLength(const uint8_t* bytes, uint32_t count) {
  if (!bytes) return 0;
  uint32_t length = 0;
  for (const uint8_t* end = bytes + count; bytes != end; ++length) TakeUnit(bytes, end);
  return length;
}

std::u16string Utf8ToWide(const uint8_t* bytes, uint32_t count) {
  std::u16string text(Utf8ToWideLength(bytes, count), u'\0');
  const uint8_t* cursor = bytes;
  for (char16_t& unit : text) unit = TakeUnit(cursor, bytes + count);
  return text;
}

uint64_t Utf8Length(WideView text, uint64_t ceiling) noexcept {
  uint64_t length = 0;
  for (const char16_t unit : text) {
    if (EncodedSize(unit) > ceiling - length) break;
    length += EncodedSize(unit);
  }
  return length;
}

uint8_t* WideToUtf8(WideView text, uint8_t* out) noexcept {
  for (const char16_t unit : text) {
    if (unit < kFirstOfTwoBytes) {
      *out++ = static_cast<uint8_t>(unit);
      continue;
    }
    if (unit < kFirstOfThreeBytes) {
      *out++ = kTwoByteLead | unit >> 6;
    } else {
      *out++ = kThreeByteLead | unit >> 12;
      *out++ = kContinuation | (unit >> 6 & kPayloadMask);
    }
    *out++ = kContinuation | (unit & kPayloadMask);
  }
  return out;
}

std::string WideToUtf8(WideView text) {
  std::string bytes(Utf8Length(text), '\0');
  WideToUtf8(text, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

}  // namespace kq::vel
