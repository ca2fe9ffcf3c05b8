#include "kq/vel/flex/FdEntries.h"

#include "kq/vel/NumericCast.h"

namespace kq::vel::fd {
namespace {

// The length of an entry whose last part begins, with its own u32 length, at `offset`.
uint32_t LengthUpToPart(const uint8_t* entry, uint64_t offset, const uint8_t* end) {
  const uint64_t length = offset + Read<uint32_t>(entry, end, offset);
  Require(length <= UINT32_MAX);
  return static_cast<uint32_t>(length);
}

uint32_t TypeEntryLength(const uint8_t* entry, FdTypeCode code, const uint8_t* end) {
  switch (code) {
    case FdTypeCode::Array:
      return LengthUpToPart(entry, kCompoundHeaderSize, end);
    case FdTypeCode::Cluster: {
      const uint16_t count = ReadCount(entry, end);
      Require(count != 0);
      return LengthUpToPart(entry, SkipClusterElements(entry, count - 1, end) - entry, end);
    }
    case FdTypeCode::FixedPoint:
      return kFixedPointEntrySize;
    default:
      return kCodeSize;
  }
}

template <class Predicate>
const uint8_t* FindLeadingEntry(const uint8_t* p, const uint8_t* end, Predicate matches) {
  for (; IsLeadingEntry(ReadCode(p, end)); p = NextEntry(p, end)) {
    if (matches(p)) return p;
  }
  return nullptr;
}

const uint8_t* BodyOf(const uint8_t* entry) { return entry ? entry + kCodeSize : nullptr; }

}  // namespace

uint32_t EntryLength(const uint8_t* p, const uint8_t* end) {
  const FdTypeCode code = ReadCode(p, end);
  switch (EntryKind(code)) {
    case FdTypeCode::None:
      return TypeEntryLength(p, code, end);
    case FdTypeCode::LongEntryBit:
      return LengthUpToPart(p, kCodeSize, end);
    case FdTypeCode::TwoByteEntryBit:
      return kCodeSize;
    default:
      return 0;
  }
}

uint32_t EntryEndOffset(const uint8_t* base, const uint8_t* p, const uint8_t* end) {
  return NumericCast<uint32_t>(p - base + EntryLength(p, end));
}

const uint8_t* NextEntry(const uint8_t* p, const uint8_t* end) {
  const uint32_t length = EntryLength(p, end);
  const bool isLong = EntryKind(ReadCode(p, end)) == FdTypeCode::LongEntryBit;
  Require(length >= (isLong ? kLongHeaderSize : kCodeSize));
  return Skip(p, length, end);
}

FdTypeCode NextEntryCode(const uint8_t* p, const uint8_t* end) {
  return ReadCode(NextEntry(p, end), end);
}

const uint8_t* SkipLeadingEntries(const uint8_t* p, const uint8_t* end) {
  while (IsLeadingEntry(ReadCode(p, end))) p = NextEntry(p, end);
  return p;
}

const uint8_t* TypeEntry(const uint8_t* bufferBegin, const uint8_t* end) {
  return SkipLeadingEntries(SkipU32(bufferBegin, end), end);
}

const uint8_t* SkipLengthPrefixed(const uint8_t* p, const uint8_t* end) {
  const auto length = Read<uint32_t>(p, end);
  Require(length >= kLengthSize);
  return Skip(p, length, end);
}

const uint8_t* SkipClusterElements(const uint8_t* p, uint32_t count, const uint8_t* end) {
  p = Skip(p, kCompoundHeaderSize, end);
  for (uint32_t i = 0; i < count; ++i) p = SkipLengthPrefixed(p, end);
  return p;
}

const uint8_t* FindEntry(const uint8_t* p, FdTypeCode type, const uint8_t* end) {
  const uint32_t code =
      static_cast<uint32_t>(type) | static_cast<uint32_t>(FdTypeCode::LongEntryBit);
  return FindLeadingEntry(p, end,
                          [&](const uint8_t* entry) { return ReadU16(entry, end) == code; });
}

const uint8_t* EntryBody(const uint8_t* p, FdTypeCode type, const uint8_t* end) {
  return BodyOf(FindEntry(p, type, end));
}

const uint8_t* FindNamedAttribute(const uint8_t* p, const AnsiString& name, const uint8_t* end) {
  return FindLeadingEntry(
      p, end, [&](const uint8_t* entry) { return AttributeName(entry, end) == ByteView(name); });
}

const uint8_t* NamedAttributeBody(const uint8_t* p, const AnsiString& name, const uint8_t* end) {
  return BodyOf(FindNamedAttribute(p, name, end));
}

std::optional<ByteView> ReadName(const uint8_t* nameEntry, const uint8_t* end) {
  end = NextEntry(nameEntry, end);
  const uint8_t* type = nameEntry + kLongHeaderSize;
  Require(Fits(type, kCodeSize + kLengthSize, end));
  if (ReadCode(type, end) != FdTypeCode::String) return std::nullopt;
  return ReadStringData(type + kCodeSize, end);
}

std::optional<ByteView> AttributeName(const uint8_t* p, const uint8_t* end) {
  if (ReadCode(p, end) != FdTypeCode::AttributeEntry) return std::nullopt;
  end = NextEntry(p, end);
  const uint8_t* nameEntry = FindEntry(p + kLongHeaderSize, FdTypeCode::AttributeName, end);
  return nameEntry ? ReadName(nameEntry, end) : std::nullopt;
}

}  // namespace kq::vel::fd
