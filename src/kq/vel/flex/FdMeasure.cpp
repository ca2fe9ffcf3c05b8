#include "kq/vel/flex/FdMeasure.h"

#include <algorithm>
#include <bit>

namespace kq::vel::fd {
namespace {

constexpr uint8_t kNoValueBuffer[] = {10, 0, 0, 0, 0x05, 0x03, 0, 0, 0, 0};

// The element descriptor of an array is walked once for each element, so a huge one, made of parts
// that take no data, would cost the square of the buffer's length. Real values stay far below this.
constexpr uint64_t kStepsPerByte = 64;
constexpr uint64_t kFreeSteps = 1 << 20;

constexpr uint64_t Even(uint64_t size) { return size + size % 2; }

struct Extent {
  uint64_t used;  // up to the last byte that means something
  uint64_t size;  // with the padding that the type counts as its own
  bool constant;  // the same for any data
};

constexpr Extent Constant(uint64_t size) { return {size, size, true}; }
constexpr Extent Variable(uint64_t size) { return {size, size, false}; }

Extent MeasureFixedPoint(const uint8_t* entry, const uint8_t* end) {
  const FixedPointFormat format = ReadFixedPointFormat(entry, end);
  const uint64_t used = FixedPointBytes(format.wordLength) + format.hasOverflowStatus;
  return {used, Even(used), true};
}

Extent MeasureShortStrings(const uint8_t* data, const uint8_t* end) {
  uint64_t size = kCompoundHeaderSize;
  for (uint32_t left = ReadCount(data, end); left != 0; --left)
    size += 1 + Read<uint8_t>(data, end, size);
  return Variable(size);
}

// One pass over a value. A checking walk also looks inside variants, and has a limit on its work.
class Walk {
 public:
  static Walk measuring() { return Walk(false, UINT64_MAX); }
  static Walk checking(uint64_t length) { return Walk(true, kFreeSteps + kStepsPerByte * length); }

  Parts checkBuffer(const uint8_t* first, const uint8_t* end, uint32_t depth) {
    return checkValue(SkipU32(first, end), SkipLengthPrefixed(first, end), depth);
  }

  Extent measure(const uint8_t* descriptor, const uint8_t* data, const uint8_t* end,
                 uint32_t depth) {
    Require(depth <= kMaxNesting);
    const Extent extent = measureType(findTypeEntry(descriptor, end), data, end, depth);
    Require(extent.size <= UINT32_MAX);
    return extent;
  }

 private:
  Walk(bool checking, uint64_t steps) : checking_(checking), stepsLeft_(steps) {}

  Parts checkValue(const uint8_t* descriptor, const uint8_t* end, uint32_t depth) {
    const uint8_t* data = checkDescriptor(descriptor, end, depth);
    const Extent extent = measure(descriptor, data, end, depth);
    return {ByteView(descriptor, data), ByteView(data, Skip(data, extent.used, end))};
  }

  // Returns the end of the descriptor.
  const uint8_t* checkDescriptor(const uint8_t* entry, const uint8_t* end, uint32_t depth) {
    Require(depth <= kMaxNesting);
    for (;;) {
      const FdTypeCode code = ReadCode(entry, end);
      const uint8_t* next = NextEntry(entry, end);
      Require((next - entry) % 2 == 0);
      switch (code) {
        case FdTypeCode::AttributeEntry:
          checkValue(entry + kLongHeaderSize, next, depth + 1);
          break;
        case FdTypeCode::AttributeName:
          ReadName(entry, next);
          break;
        case FdTypeCode::Array:
          checkElements(entry, 1, next, depth + 1);
          break;
        case FdTypeCode::Cluster:
          checkElements(entry, ReadCount(entry, next), next, depth + 1);
          break;
        case FdTypeCode::FixedPoint:
          MeasureFixedPoint(entry, next);
          break;
        default:
          break;
      }
      if (!IsLeadingEntry(code)) return next;
      entry = next;
    }
  }

  void checkElements(const uint8_t* entry, uint32_t count, const uint8_t* end, uint32_t depth) {
    const uint8_t* element = SkipClusterElements(entry, 0, end);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* next = SkipLengthPrefixed(element, end);
      Require((next - element) % 2 == 0);
      checkDescriptor(element + kLengthSize, next, depth);
      element = next;
    }
  }

  // SkipLeadingEntries, at one step for each entry.
  const uint8_t* findTypeEntry(const uint8_t* entry, const uint8_t* end) {
    for (;; entry = NextEntry(entry, end)) {
      Require(stepsLeft_ != 0);
      --stepsLeft_;
      if (!IsLeadingEntry(ReadCode(entry, end))) return entry;
    }
  }

  Extent measureType(const uint8_t* entry, const uint8_t* data, const uint8_t* end,
                     uint32_t depth) {
    const FdTypeCode code = ReadCode(entry, end);
    if (code == FdTypeCode::Array) return measureArray(entry, data, end, depth);
    if (code == FdTypeCode::Cluster) return measureCluster(entry, data, end, depth);
    if (code == FdTypeCode::FixedPoint) return MeasureFixedPoint(entry, end);
    if (!data || IsFixedSize(code) || FixedDataSize(code) == 0)
      return Constant(FixedDataSize(code));
    if (code == FdTypeCode::ShortStringList) return MeasureShortStrings(data, end);

    const uint64_t count = Read<uint32_t>(data, end);
    if (code == FdTypeCode::Variant) {
      if (count == 0) return Variable(kLengthSize);  // the form of an empty value
      Require(count >= kLengthSize);
      if (checking_) checkBuffer(data, end, depth + 1);
      return Variable(count);
    }
    const bool wide = SizeClass(code) == SizeClass(FdTypeCode::WideString);
    return Variable(kLengthSize + count * (wide ? sizeof(char16_t) : 1));
  }

  Extent measureArray(const uint8_t* entry, const uint8_t* data, const uint8_t* end,
                      uint32_t depth) {
    const uint16_t dimensions = ReadCount(entry, end);
    const uint64_t sizes = uint64_t{dimensions} * kLengthSize;
    Extent sum{sizes, sizes, dimensions == 0};
    const uint64_t count = data ? DimensionProduct(data, dimensions, end) : 0;
    Require(count <= UINT32_MAX);
    if (count == 0) return sum;

    const uint8_t* element = findTypeEntry(SkipU32(entry + kCompoundHeaderSize, end), end);
    if (const FdTypeCode code = ReadCode(element, end); IsFixedSize(code)) {
      sum.used = sum.size += count * FixedDataSize(code);
      return sum;
    }
    for (uint64_t left = count; left != 0; --left) {
      const Extent one = append(sum, element, data, end, depth);
      if (one.constant && left > 2) {
        // All are alike, so go straight to the last.
        sum.size += (left - 2) * Even(one.size);
        left = 2;
      }
    }
    return sum;
  }

  Extent measureCluster(const uint8_t* entry, const uint8_t* data, const uint8_t* end,
                        uint32_t depth) {
    Extent sum = Constant(0);
    const uint8_t* element = SkipClusterElements(entry, 0, end);
    for (uint32_t left = ReadCount(entry, end); left != 0; --left) {
      append(sum, SkipU32(element, end), data, end, depth);
      element = SkipLengthPrefixed(element, end);
    }
    return sum;
  }

  // Measures the element that follows the `sum` of those before it at `data`, and adds it.
  Extent append(Extent& sum, const uint8_t* descriptor, const uint8_t* data, const uint8_t* end,
                uint32_t depth) {
    const uint8_t* position = data ? Skip(data, sum.size, end) : nullptr;
    const Extent one = measure(descriptor, position, end, depth + 1);
    sum = {sum.size + one.used, sum.size + Even(one.size), sum.constant && one.constant};
    return one;
  }

  bool checking_;
  uint64_t stepsLeft_;
};

}  // namespace

uint32_t FixedPointBytes(uint16_t wordLength) {
  Require(wordLength <= kMaxWordLength);
  return std::bit_ceil((wordLength + 7u) / 8);
}

FixedPointFormat ReadFixedPointFormat(const uint8_t* typeEntry, const uint8_t* end) {
  enum Offset { Signed = 2, HasOverflowStatus = 3, WordLength = 4, IntegerWordLength = 6 };
  return {.isSigned = Read<uint8_t>(typeEntry, end, Signed) != 0,
          .hasOverflowStatus = Read<uint8_t>(typeEntry, end, HasOverflowStatus) != 0,
          .wordLength = Read<uint16_t>(typeEntry, end, WordLength),
          .integerWordLength = Read<int32_t>(typeEntry, end, IntegerWordLength)};
}

uint64_t DimensionProduct(const uint8_t* dimensions, uint16_t count, const uint8_t* end) {
  constexpr uint64_t kTooMany = uint64_t{1} << 32;
  uint64_t product = 1;
  for (uint64_t i = 0; i < count; ++i)
    product = std::min(product * Read<uint32_t>(dimensions, end, i * kLengthSize), kTooMany);
  return product;
}

uint32_t DataSize(const uint8_t* descriptor, const uint8_t* data, const uint8_t* end) {
  if (data == end) return 0;
  return static_cast<uint32_t>(Walk::measuring().measure(descriptor, data, end, 0).size);
}

void NextClusterElement(const uint8_t*& element, const uint8_t*& data, const uint8_t* end,
                        FlexData* out) {
  const uint8_t* nextElement = SkipLengthPrefixed(element, end);
  const uint8_t* type = TypeEntry(element, nextElement);
  const uint8_t* nextData = Skip(data, RoundEven(DataSize(type, data, end)), end);
  if (out) {
    out->assignFromViews(ByteView(element + kLengthSize, NextEntry(type, nextElement)),
                         ByteView(data, nextData));
  }
  element = nextElement;
  data = nextData;
}

Parts CheckBuffer(const uint8_t* first, const uint8_t* end, uint32_t depth) {
  return Walk::checking(Read<uint32_t>(first, end)).checkBuffer(first, end, depth);
}

ByteView NestedForm(const FlexData* value) {
  if (!value || value->empty()) return ByteView(kNoValueBuffer);
  return ByteView(value->bufferBegin(), value->serializedSize());
}

Parts CheckNested(const FlexData* value, uint32_t depth) {
  const ByteView form = NestedForm(value);
  return CheckBuffer(form.begin(), form.end(), depth);
}

}  // namespace kq::vel::fd
