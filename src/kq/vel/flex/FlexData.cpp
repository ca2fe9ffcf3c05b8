/*
 * Owns the single block behind a value and keeps the pointers into it in step with the total
 * length stored in its first bytes. Bytes from outside pass fd::CheckBuffer before they are copied
 * in or adopted, and recomputePointers then finds the type entry and the data. Setters size the
 * buffer through reshape, which leaves the attributes in front untouched, while grow and splice
 * change a buffer in place. Since reserve may move the block, positions are carried across it as
 * offsets, and arguments that lie in the block itself go through a copy.
 */
#include "kq/vel/flex/FlexData.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kq/vel/DLLAlloc.h"
#include "kq/vel/NumericCast.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdMeasure.h"

namespace kq::vel {

using fd::kLengthSize;

FlexData::FlexData(const FlexData& other) { *this = other; }

// Copies the bytes in use, not the spare room of the other block, and carries the pointers over as
// offsets. Self-assignment is left out because memcpy may not be given overlapping ranges.
FlexData& FlexData::operator=(const FlexData& other) {
  if (other.empty()) {
    clear();
  } else if (this != &other) {
    const uint32_t total = other.totalLength();
    reserve(total);
    std::memcpy(begin_, other.begin_, total);
    typeEntry_ = begin_ + (other.typeEntry_ - other.begin_);
    data_ = begin_ + (other.data_ - other.begin_);
    dataSize_ = other.dataSize_;
  }
  return *this;
}

// The temporary takes the other value's block and leaves here with the old one, which it frees.
// Moving a value to itself gives it its own block back.
FlexData& FlexData::operator=(FlexData&& other) noexcept {
  FlexData(std::move(other)).swap(*this);
  return *this;
}

FlexData::~FlexData() { DLLFree(begin_); }

// Gives up the block too, so the next setter has to allocate again.
void FlexData::clear() noexcept { FlexData().swap(*this); }

void FlexData::swap(FlexData& other) noexcept {
  std::swap(begin_, other.begin_);
  std::swap(end_, other.end_);
  std::swap(data_, other.data_);
  std::swap(typeEntry_, other.typeEntry_);
  std::swap(dataSize_, other.dataSize_);
}

FdTypeCode FlexData::typeCode() const {
  return empty() ? FdTypeCode::None : fd::ReadCode(typeEntry_, data_);
}

void FlexData::expectType(FdTypeCode code) const {
  if (typeCode() != code) throw WithLocation(InvalidArgument());
}

uint32_t FlexData::totalLength() const { return empty() ? 0 : fd::Read<uint32_t>(begin_, end_); }

ByteView FlexData::descriptorView() const {
  return empty() ? ByteView() : ByteView(begin_ + kLengthSize, data_);
}

ByteView FlexData::dataView() const { return ByteView(data_, dataEnd()); }

// The length comes first in the buffer, low byte first, so this order isn't one by size: a total
// of 256 (00 01) sorts before one of 10 (0A 00). Two non-empty values of different length already
// differ there.
int32_t FlexData::compare(const FlexData& other) const {
  const uint32_t mine = totalLength();
  const uint32_t theirs = other.totalLength();
  if (const uint32_t common = std::min(mine, theirs); common != 0) {
    if (const int order = std::memcmp(begin_, other.begin_, common); order != 0) return order;
  }
  // Decides only when one side is empty or both are equal. The clamp keeps the sign of a
  // difference beyond 31 bits.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{mine} - theirs, INT32_MIN, INT32_MAX));
}

uint32_t FlexData::serializedSize() const { return empty() ? kLengthSize : totalLength(); }

void FlexData::serialize(uint8_t*& cursor, const uint8_t* end) const {
  if (empty()) return Serialize<uint32_t>(0, cursor, end);
  SerializeBytes(begin_, totalLength(), cursor, end);
}

void FlexData::deserialize(const uint8_t* first, const uint8_t* last) {
  if (!first) return clear();
  // Reserving room could move or overwrite the source. The copy has a block of its own, so the
  // nested call doesn't come back here, and if it throws this value is unchanged.
  if (holds(first)) return setThroughCopy(&FlexData::deserialize, first, last);
  const uint8_t* cursor = first;
  const auto length = Deserialize<uint32_t>(cursor, last);
  if (length == 0) return clear();
  EnsureReadable(length, first, last);
  fd::CheckBuffer(first, last);

  // The value is touched only from here on, after the checks. A form of 11 bytes is stored as 12,
  // and its length, copied as 11, is then rewritten.
  const uint32_t total = fd::RoundEven(length);
  reserve(total);
  fd::WritePadded(begin_, end_, first, length);
  setTotalLength(total);
  recomputePointers(total);
}

void FlexData::assign(ByteView form) { deserialize(form.begin(), form.end()); }

// Ownership passes with the call, even when it throws. Unlike deserialize, this wants the stored
// length to equal `length` exactly.
void FlexData::adopt(uint8_t* storage, uint32_t length) {
  clear();
  try {
    const uint8_t* cursor = storage;
    if (length == 0 || Deserialize<uint32_t>(cursor, storage + length) != length)
      throw WithLocation(DeserializationError());
    fd::CheckBuffer(storage, storage + length);
  } catch (...) {
    DLLFree(storage);
    throw;
  }
  const uint32_t total = fd::RoundEven(length);
  if (total != length) storage[length] = 0;
  begin_ = storage;
  end_ = storage + total;
  setTotalLength(total);
  recomputePointers(total);
}

// The cursor moves only after success. A form that is just a zero length moves it by the size of
// that length.
void FlexData::deserializeAt(const uint8_t*& cursor, const uint8_t* end) {
  try {
    deserialize(cursor, end);
  } catch (...) {
    clear();
    throw;
  }
  // The padding of an odd length may be missing at the very end of the input.
  if (cursor) cursor += std::min<int64_t>(serializedSize(), end - cursor);
}

// The whole form goes in, its own length included, which is what lets asVariant read the data back
// with assign. Nesting is checked before the buffer changes.
void FlexData::setVariant(const FlexData& inner) {
  if (&inner == this) return setThroughCopy(&FlexData::setVariant, inner);
  fd::CheckNested(&inner, 1);
  const ByteView form = fd::NestedForm(&inner);
  std::memcpy(beginPlain(FdTypeCode::Variant, form.size()), form.data(), form.size());
}

FlexData FlexData::asVariant() const {
  fd::Require(typeCode() == FdTypeCode::Variant);
  FlexData inner;
  inner.assign(dataView());
  return inner;
}

// One unsigned comparison tests both bounds, since an address below the block wraps round to a
// huge offset. An empty value holds nothing. Spare room counts as held, because reserve may
// release the block as a whole.
bool FlexData::holds(const void* bytes) const {
  const auto offset = reinterpret_cast<uintptr_t>(bytes) - reinterpret_cast<uintptr_t>(begin_);
  return offset < static_cast<uintptr_t>(end_ - begin_);
}

bool FlexData::holds(const Vector<ByteView>& views) const {
  return std::any_of(views.begin(), views.end(),
                     [this](const ByteView& view) { return holds(view.data()); });
}

// Compares addresses, not contents: an equal value elsewhere has its own block and needs no copy.
bool FlexData::isOneOf(const Vector<FlexData>& values) const {
  return std::any_of(values.begin(), values.end(),
                     [this](const FlexData& value) { return &value == this; });
}

// Only ever enlarges the block. For an empty value both inner pointers end up at its start and no
// length is written, so the caller must set them all afterwards.
void FlexData::reserve(uint32_t total) {
  if (total <= end_ - begin_) return;
  const ptrdiff_t typeOffset = typeEntry_ - begin_;
  const ptrdiff_t dataOffset = data_ - begin_;
  begin_ = static_cast<uint8_t*>(empty() ? DLLAlloc(total) : DLLRealloc(begin_, total));
  end_ = begin_ + total;
  typeEntry_ = begin_ + typeOffset;
  data_ = begin_ + dataOffset;
}

// The new type entry goes where the old one was, after the attributes, or right after the length
// when they are dropped. With no attributes, a type entry of 2 bytes and 5 of data give 4 + 2 + 6
// = 12.
void FlexData::reshape(uint32_t typeEntrySize, uint32_t dataSize, bool keepAttributes) {
  const uint64_t typeOffset = keepAttributes && !empty() ? typeEntry_ - begin_ : kLengthSize;
  const uint32_t paddedSize = fd::RoundEven(dataSize);
  const auto total = NumericCast<uint32_t>(typeOffset + typeEntrySize + paddedSize);
  reserve(total);
  setTotalLength(total);
  typeEntry_ = begin_ + typeOffset;
  data_ = typeEntry_ + typeEntrySize;
  dataSize_ = paddedSize;
  // compare looks at the padding as well, so a leftover byte here would make equal values differ.
  if (paddedSize != dataSize) data_[dataSize] = 0;
}

uint8_t* FlexData::beginPlain(FdTypeCode code, uint32_t dataSize) {
  reshape(fd::kCodeSize, dataSize, /*keepAttributes=*/true);
  return fd::Write(typeEntry_, data_, code);
}

void FlexData::prepare(uint32_t typeEntrySize, uint32_t dataSize, bool keepAttributes) {
  reshape(typeEntrySize, dataSize, keepAttributes);
  std::memset(data_, 0, dataSize_);
}

// The bytes added are cleared because a reused block may hold old data there. The total isn't
// rounded, so an odd `delta` leaves an odd length.
void FlexData::grow(int64_t delta) {
  fd::Require(!empty());
  const uint32_t total = fd::AdjustSize(totalLength(), delta);
  const uint32_t dataSize = fd::AdjustSize(dataSize_, delta);
  reserve(total);
  if (delta > 0) std::memset(data_ + dataSize_, 0, delta);
  setTotalLength(total);
  dataSize_ = dataSize;
}

// With a total of 20, inserting 6 bytes at offset 4 moves the 16 bytes behind it to offset 10 and
// makes the total 26. Removing 6 there instead moves the last 10 bytes down and leaves 14. The
// length field itself can't be spliced.
uint8_t* FlexData::splice(const uint8_t* position, int64_t delta) {
  const uint32_t oldTotal = totalLength();
  fd::Require(!empty() && position >= begin_ + kLengthSize && position <= begin_ + oldTotal);
  // Taken before reserve, which may move the block and leave `position` dangling.
  const int64_t offset = position - begin_;
  const int64_t tail = oldTotal - offset;
  fd::Require(delta >= -tail);
  const uint32_t total = fd::AdjustSize(oldTotal, delta);

  reserve(total);
  uint8_t* place = begin_ + offset;
  const auto moved = [&](uint8_t* p) {
    // A pointer exactly at the place moves too, so bytes inserted at the type entry end up in
    // front of it, as a new attribute must.
    return p < place ? p : fd::OffsetPointer(p, begin_, begin_ + total, delta);
  };
  uint8_t* typeEntry = moved(typeEntry_);
  uint8_t* data = moved(data_);

  if (delta < 0) {
    std::memmove(place, place - delta, tail + delta);
  } else if (delta > 0) {
    std::memmove(place + delta, place, tail);
    std::memset(place, 0, delta);
  }
  setTotalLength(total);
  typeEntry_ = typeEntry;
  data_ = data;
  dataSize_ = static_cast<uint32_t>(begin_ + total - data);
  return place;
}

// Writes the number only; the pointers and the data size are left for the caller to bring into
// line.
void FlexData::setTotalLength(uint32_t total) {
  fd::Require(fd::Fits(begin_, total, end_));
  fd::Write(begin_, end_, total);
}

// The members are set after the walk, so they keep their old values if it throws. The data is
// taken to be all that follows the type entry.
void FlexData::recomputePointers(uint32_t total) {
  const uint8_t* end = fd::Skip(begin_, total, end_);
  const uint8_t* typeEntry = fd::TypeEntry(begin_, end);
  const uint8_t* data = fd::NextEntry(typeEntry, end);
  typeEntry_ = begin_ + (typeEntry - begin_);
  data_ = begin_ + (data - begin_);
  dataSize_ = static_cast<uint32_t>(end - data);
}

void FlexData::assignFromViews(ByteView descriptor, ByteView data) {
  if (descriptor.empty()) return clear();
  try {
    if (holds(descriptor.data()) || holds(data.data()))
      return setThroughCopy(&FlexData::assignFromViews, descriptor, data);
    const uint32_t total = fd::RoundEven(
        NumericCast<uint32_t>(uint64_t{kLengthSize} + descriptor.size() + data.size()));
    reserve(total);
    // Clears the padding in advance. With 2 bytes of descriptor and 5 of data the total is 12 and
    // byte 11 stays zero; when the sum is even, the copies below overwrite this byte.
    begin_[total - 1] = 0;
    uint8_t* cursor = fd::Write(begin_, end_, total);
    cursor = fd::WriteBytes(cursor, end_, descriptor.data(), descriptor.size());
    fd::WriteBytes(cursor, end_, data.data(), data.size());
    recomputePointers(total);
  } catch (...) {
    clear();
    throw;
  }
}

}  // namespace kq::vel
