#include "kq/vel/flex/FdTexts.h"

#include <cstring>
#include <vector>

#include "kq/vel/NumericCast.h"
#include "kq/vel/flex/FdMeasure.h"

namespace kq::vel::fd {
namespace {

bool IsText(FdTypeCode code) { return code == FdTypeCode::String || code == FdTypeCode::AltString; }

// Whether data of the type at `entry` can hold a narrow text. With `orNames`, also whether one of
// its elements' descriptors has leading entries, which may be attributes with names.
bool HoldsTexts(const uint8_t* entry, const uint8_t* end, bool orNames) {
  const FdTypeCode code = ReadCode(entry, end);
  if (IsText(code) || code == FdTypeCode::Variant) return true;
  if (code != FdTypeCode::Array && code != FdTypeCode::Cluster) return false;

  const uint32_t count = code == FdTypeCode::Array ? 1 : ReadCount(entry, end);
  const uint8_t* element = SkipClusterElements(entry, 0, end);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* next = SkipLengthPrefixed(element, end);
    const uint8_t* type = SkipLeadingEntries(element + kLengthSize, next);
    if ((orNames && type != element + kLengthSize) || HoldsTexts(type, next, orNames)) return true;
    element = next;
  }
  return false;
}

// Writes a checked buffer anew, with its texts recoded. Every length that counts the bytes of a
// text, or of something that holds one, is counted again.
class Rewriter {
 public:
  explicit Rewriter(TextRecoding recode) : recode_(recode) {}

  bool changed() const { return changed_; }
  ByteView bytes() const { return ByteView(out_.data(), NumericCast<uint32_t>(out_.size())); }

  // A buffer whose u32 length counts itself: a whole value, an attribute or a variant's content.
  const uint8_t* buffer(const uint8_t* first, const uint8_t* end) {
    const uint8_t* last = SkipLengthPrefixed(first, end);
    const size_t start = openLength();
    const uint8_t* type = descriptor(first + kLengthSize, last);
    if (const uint8_t* data = NextEntry(type, last); data != last) value(type, data, last);
    closeLength(start);
    return last;
  }

 private:
  // Writes the leading entries and the type entry, and returns where that type entry lies.
  const uint8_t* descriptor(const uint8_t* entry, const uint8_t* end) {
    for (;;) {
      const FdTypeCode code = ReadCode(entry, end);
      const uint8_t* next = NextEntry(entry, end);
      switch (code) {
        case FdTypeCode::AttributeEntry:
          put(code);
          buffer(entry + kCodeSize, next);
          break;
        case FdTypeCode::AttributeName:
          name(entry, next);
          break;
        case FdTypeCode::Array:
          put(code, ReadCount(entry, next));
          element(entry + kCompoundHeaderSize, next);
          break;
        case FdTypeCode::Cluster: {
          const uint16_t count = ReadCount(entry, next);
          put(code, count);
          const uint8_t* part = entry + kCompoundHeaderSize;
          for (uint16_t i = 0; i < count; ++i) part = element(part, next);
          break;
        }
        default:
          copy(entry, next - entry, next);
          break;
      }
      if (!IsLeadingEntry(code)) return entry;
      entry = next;
    }
  }

  // The descriptor of an element of an array or a cluster, after its u32 length.
  const uint8_t* element(const uint8_t* first, const uint8_t* end) {
    const uint8_t* last = SkipLengthPrefixed(first, end);
    const size_t start = openLength();
    descriptor(first + kLengthSize, last);
    closeLength(start);
    return last;
  }

  void name(const uint8_t* entry, const uint8_t* end) {
    put(FdTypeCode::AttributeName);
    const size_t start = openLength();
    const uint8_t* type = entry + kLongHeaderSize;
    if (ReadCode(type, end) == FdTypeCode::String) {
      put(FdTypeCode::String);
      text(type + kCodeSize, end);
    } else {
      copy(type, end - type, end);
    }
    closeLength(start);
  }

  // Writes the data of the type at `type`, and returns the end of what it used.
  const uint8_t* value(const uint8_t* type, const uint8_t* data, const uint8_t* end) {
    const FdTypeCode code = ReadCode(type, end);
    if (IsText(code)) return text(data, end);
    if (code == FdTypeCode::Cluster) return cluster(type, data, end);
    if (code == FdTypeCode::Array) return array(type, data, end);
    if (code == FdTypeCode::Variant && Read<uint32_t>(data, end) != 0) return buffer(data, end);
    return copy(data, DataSize(type, data, end), end);
  }

  const uint8_t* cluster(const uint8_t* type, const uint8_t* data, const uint8_t* end) {
    const uint8_t* element = SkipClusterElements(type, 0, end);
    for (uint16_t left = ReadCount(type, end); left != 0; --left) {
      const uint8_t* next = SkipLengthPrefixed(element, end);
      data = padded(SkipLeadingEntries(element + kLengthSize, next), data, end);
      element = next;
    }
    return data;
  }

  const uint8_t* array(const uint8_t* type, const uint8_t* data, const uint8_t* end) {
    const uint8_t* element = SkipLeadingEntries(SkipU32(type + kCompoundHeaderSize, end), end);
    // Arrays of numbers, however long, are copied whole.
    if (!HoldsTexts(element, end, false)) return copy(data, DataSize(type, data, end), end);

    const uint16_t dimensions = ReadCount(type, end);
    const uint8_t* position = copy(data, uint64_t{dimensions} * kLengthSize, end);
    for (uint64_t left = DimensionProduct(data, dimensions, end); left != 0; --left)
      position = padded(element, position, end);
    return position;
  }

  // An element that is padded to an even length.
  const uint8_t* padded(const uint8_t* type, const uint8_t* data, const uint8_t* end) {
    const size_t start = out_.size();
    const uint8_t* used = value(type, data, end);
    if ((out_.size() - start) % 2 != 0) out_.push_back(0);
    return (used - data) % 2 != 0 && used != end ? used + 1 : used;
  }

  const uint8_t* text(const uint8_t* data, const uint8_t* end) {
    const ByteView bytes = ReadStringData(data, end);
    const std::string_view original(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string recoded = recode_(original);
    changed_ = changed_ || recoded != original;
    put(NumericCast<uint32_t>(recoded.size()));
    out_.insert(out_.end(), recoded.begin(), recoded.end());
    return bytes.end();
  }

  template <class... Fields>
  void put(Fields... fields) {
    ((out_.insert(out_.end(), reinterpret_cast<const uint8_t*>(&fields),
                  reinterpret_cast<const uint8_t*>(&fields) + sizeof fields)),
     ...);
  }

  const uint8_t* copy(const uint8_t* first, uint64_t size, const uint8_t* end) {
    const uint8_t* last = Skip(first, size, end);
    out_.insert(out_.end(), first, last);
    return last;
  }

  // A u32 length that counts itself and what follows it, padded to even.
  size_t openLength() {
    const size_t start = out_.size();
    put(uint32_t{0});
    return start;
  }
  void closeLength(size_t start) {
    if ((out_.size() - start) % 2 != 0) out_.push_back(0);
    const auto length = NumericCast<uint32_t>(out_.size() - start);
    std::memcpy(out_.data() + start, &length, sizeof length);
  }

  TextRecoding recode_;
  bool changed_ = false;
  std::vector<uint8_t> out_;
};

}  // namespace

bool RecodeTexts(const FlexData& value, TextRecoding recode, FlexData& result) {
  if (value.empty()) return false;
  const uint8_t* first = value.bufferBegin();
  const uint8_t* end = first + value.serializedSize();
  if (!value.hasAttributes() && !HoldsTexts(TypeEntry(first, end), end, true)) return false;

  Rewriter rewriter(recode);
  rewriter.buffer(first, end);
  if (!rewriter.changed()) return false;
  result.assign(rewriter.bytes());
  return true;
}

}  // namespace kq::vel::fd
