/*
 * Implements the counted, NUL-terminated strings: creation, editing, comparison, conversion
 * between widths and the binary form. Edits by position pass through From and Slice, which reject
 * a bad position and cut the count. The change itself then falls to one of two workers: extend
 * makes room at the end, splice replaces a stretch anywhere. Both finish whatever can throw before
 * they touch the string, so a failed edit leaves it whole.
 */
#include "kq/vel/StringBase.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "kq/vel/ByteView.h"
#include "kq/vel/SafeInteger.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/Utf8.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/CodePage.h"
#include "kq/vel/osdep/CompareNoCase.h"

namespace kq::vel {
namespace {

// Each error carries the site of its operation. The two positions that replace takes share one.
constexpr ThrowSite kBadSubstringOffset{"StringBase", 627};
constexpr ThrowSite kBadCopyOffset{"StringBase", 1043};
constexpr ThrowSite kBadEraseOffset{"StringBase", 1215};
constexpr ThrowSite kBadReplaceOffset{"StringBase", 1247};
constexpr ThrowSite kResultTooLarge{"StringBase", 1253};
constexpr ThrowSite kMissingNul{"StringBase", 1454};

constexpr uint32_t kCountSize = sizeof(uint32_t);

// A position equal to the size passes and gives an empty rest; only one beyond it throws.
template <class View>
View From(View text, uint32_t position, ThrowSite site) {
  if (position > text.size()) throw WithLocation(OutOfRange2("String offset out of range"), site);
  return text.substr(position);
}

template <class View>
View Slice(View text, uint32_t position, uint32_t count, ThrowSite site) {
  const View rest = From(text, position, site);
  // Tested before the sum below, since npos added to any position but 0 would overflow and throw.
  if (count == AnsiString::npos) return rest;
  const uint32_t sliceEnd = SafeInteger(position) + count;
  return sliceEnd > text.size() ? rest : rest.substr(0, count);
}

// Adds the place for the NUL, which no capacity counts: 7 wide characters take (7 + 1) * 2 = 16
// bytes. A capacity of UINT32_MAX throws, so a length never reaches npos.
template <class Char>
size_t BlockSize(uint32_t capacity) {
  return size_t{SafeInteger(capacity) + 1} * sizeof(Char);
}

}  // namespace

template <class Char, class Encoding>
StringBase<Char, Encoding>::StringBase(uint32_t count, Char fill) {
  allocate(count);
  std::fill_n(begin_, count, fill);
}

template <class Char, class Encoding>
StringBase<Char, Encoding>::StringBase(Text head, Text tail) {
  allocate(SafeInteger(NumericCast<uint32_t>(head.size())) + tail.size());
  // The inner copy returns the place after the head, which is where the tail starts.
  std::copy(tail.begin(), tail.end(), std::copy(head.begin(), head.end(), begin_));
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::operator=(View text) -> StringBase& {
  // The source may be a part of this string, which splice allows for. Assigning the string's own
  // full view does nothing.
  if (text.data() != begin_ || text.size() != length()) splice(0, length(), text);
  return *this;
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::operator=(const Char* text) -> StringBase& {
  if (text != begin_) *this = Text(text);
  return *this;
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::operator=(const StringBase& other) -> StringBase& {
  if (this != &other) *this = other.view();
  return *this;
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::append(Text text) -> StringBase& {
  // A source within the block moves with it.
  const bool isOwn = holds(text.data());
  // Kept as an offset because extend can move the block, which would leave text.data() pointing
  // into the old one.
  const ptrdiff_t ownOffset = isOwn ? text.data() - begin_ : 0;
  Char* place = extend(NumericCast<uint32_t>(text.size()));
  std::char_traits<Char>::move(place, isOwn ? begin_ + ownOffset : text.data(), text.size());
  return *this;
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::append(Text text, uint32_t position, uint32_t count)
    -> StringBase& {
  return append(Slice<View>(text, position, count, kBadSubstringOffset));
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::append(uint32_t count, Char fill) -> StringBase& {
  std::fill_n(extend(count), count, fill);
  return *this;
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::appendAtMost(const Char* text, uint32_t count) -> StringBase& {
  // Counts by hand and stops at the limit, so a text without a NUL is not read beyond `count`
  // characters.
  uint32_t textLength = 0;
  while (text && textLength < count && text[textLength] != Char()) ++textLength;
  return append(text, textLength);
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::replace(uint32_t position, uint32_t count, Text text,
                                         uint32_t textPosition, uint32_t textCount) -> StringBase& {
  const View removed = Slice(view(), position, count, kBadReplaceOffset);
  const View added = Slice<View>(text, textPosition, textCount, kBadReplaceOffset);
  // The sizes are added as size_t, so the sum can't wrap at 32 bits before it is compared. This
  // comes ahead of splice, so nothing has changed when it throws.
  if (length() - removed.size() + added.size() >= npos)
    throw WithLocation(BoundExceeded2("Resulting string too large"), kResultTooLarge);
  splice(position, index(removed.size()), added);
  return *this;
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::erase(uint32_t position, uint32_t count) -> StringBase& {
  // The standard substr cuts the count to what is left, so npos needs no case of its own here.
  splice(position, index(From(view(), position, kBadEraseOffset).substr(0, count).size()), {});
  return *this;
}

template <class Char, class Encoding>
Char* StringBase<Char, Encoding>::erase(const Char* first, const Char* last) {
  const auto position = NumericCast<uint32_t>(first - begin_);
  erase(position, NumericCast<uint32_t>(last - first));
  // Computed afresh from the position: splice may have swapped in a smaller block, and then
  // `first` is no longer valid.
  return begin_ + position;
}

template <class Char, class Encoding>
void StringBase<Char, Encoding>::resize(uint32_t newLength, Char fill) {
  if (newLength < length()) {
    erase(newLength);
  } else {
    append(newLength - length(), fill);
  }
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::substr(uint32_t position, uint32_t count) const -> StringBase {
  return Slice(view(), position, count, kBadSubstringOffset);
}

template <class Char, class Encoding>
uint32_t StringBase<Char, Encoding>::copy(Char* buffer, uint32_t count, uint32_t position) const {
  return index(From(view(), position, kBadCopyOffset).copy(buffer, count));
}

template <class Char, class Encoding>
int StringBase<Char, Encoding>::compare(Text other) const {
  return kIsWide ? compareNoCase(other) : view().compare(other);
}

template <class Char, class Encoding>
int StringBase<Char, Encoding>::compare(uint32_t position, uint32_t count, const Char* text,
                                        uint32_t textLength) const {
  return osdep::CompareNoCase(Slice(view(), position, count, kBadSubstringOffset),
                              Text(text, text ? textLength : 0));
}

template <class Char, class Encoding>
uint32_t StringBase<Char, Encoding>::serializedSize() const noexcept {
  if constexpr (kIsWide) {
    return kCountSize + static_cast<uint32_t>(Utf8Length(view(), UINT32_MAX - kCountSize));
  } else {
    // The sum is formed in 64 bits and capped, because a noexcept function can't report an
    // overflow. \"abc\" gives 3 + 1 + 4 = 8.
    return static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{length()} + 1 + kCountSize, UINT32_MAX));
  }
}

template <class Char, class Encoding>
void StringBase<Char, Encoding>::serialize(uint8_t*& cursor, const uint8_t* end) const {
  if constexpr (kIsWide) {
    const uint64_t count = Utf8Length(view());
    // Checks the room for the count and the text together. Otherwise the count could be written
    // and the cursor moved before the text proved too long.
    EnsureWritable(kCountSize + count, cursor, end);
    Serialize(NumericCast<uint32_t>(count), cursor, end);
    cursor = WideToUtf8(view(), cursor);
  } else {
    // The length includes the NUL, so \"ab\" is written as a count of 3 and then three bytes.
    ByteView(reinterpret_cast<const uint8_t*>(begin_), length() + 1).serialize(cursor, end);
  }
}

template <class Char, class Encoding>
void StringBase<Char, Encoding>::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  // Reads through a copy of the cursor. The caller's own moves only at the end, after the checks
  // and the assignment have succeeded.
  const uint8_t* next = cursor;
  const auto bytes = Deserialize<ByteView>(next, end);
  if constexpr (kIsWide) {
    *this = Utf8ToWide(bytes.data(), bytes.size());
  } else {
    if (bytes.empty() || bytes[bytes.size() - 1] != 0)
      throw WithLocation(DeserializationError(), kMissingNul);
    *this = View(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1);
  }
  cursor = next;
}

template <class Char, class Encoding>
auto StringBase<Char, Encoding>::converted(OtherView text, const char* encodingName) -> StringBase {
  if constexpr (kIsWide) {
    return View(osdep::AnsiToWide(text, encodingName));
  } else {
    return View(osdep::WideToAnsi(text, encodingName));
  }
}

template <class Char, class Encoding>
int StringBase<Char, Encoding>::compareNoCase(Text other) const {
  return osdep::CompareNoCase(Text(view()), other);
}

template <class Char, class Encoding>
bool StringBase<Char, Encoding>::holds(const Char* character) const noexcept {
  // std::less_equal orders unrelated pointers too, which the built-in operator does not promise.
  // The place of the NUL counts as inside, so an empty view at the end is also recognized.
  return std::less_equal<>()(begin_, character) && std::less_equal<>()(character, end_);
}

template <class Char, class Encoding>
void StringBase<Char, Encoding>::allocate(uint32_t newLength) {
  // Overwrites begin_ without freeing it, so this is only for constructors, where no block is
  // owned yet.
  begin_ = static_cast<Char*>(DLLAlloc(BlockSize<Char>(newLength)));
  capacityEnd_ = begin_ + newLength;
  setLength(newLength);
}

template <class Char, class Encoding>
void StringBase<Char, Encoding>::setLength(uint32_t newLength) noexcept {
  // The caller makes sure that newLength is within the capacity. The characters before the NUL are
  // left as they are.
  end_ = begin_ + newLength;
  *end_ = Char();
}

// Lengthens the string by `count` characters, which the caller fills in, and returns the first.
template <class Char, class Encoding>
Char* StringBase<Char, Encoding>::extend(uint32_t count) {
  const uint32_t oldLength = length();
  // Throws when the sum passes 32 bits, before anything has changed.
  const uint32_t newLength = SafeInteger(oldLength) + count;
  if (newLength > capacity()) {
    // The room to spare is given up before the append is.
    SafeInteger newCapacity(newLength);
    // Doubling keeps repeated appends from reallocating each time: a full string of 5 that gains 3
    // gets room for 16. If the doubled number overflows or its block can't be had, the exact
    // length is tried.
    void* block = newCapacity.tryTimesTwo()
                      ? DLLReallocNoThrow(begin_, BlockSize<Char>(newCapacity))
                      : nullptr;
    if (!block) {
      newCapacity = newLength;
      block = DLLRealloc(begin_, BlockSize<Char>(newCapacity));
    }
    // The members change only now that a block is in hand.
    begin_ = static_cast<Char*>(block);
    capacityEnd_ = begin_ + uint32_t{newCapacity};
  }
  setLength(newLength);
  return begin_ + oldLength;
}

// Puts `text` in the place of the `count` characters at `position`, all of which exist.
template <class Char, class Encoding>
void StringBase<Char, Encoding>::splice(uint32_t position, uint32_t count, View text) {
  using Traits = std::char_traits<Char>;
  const View tail = view().substr(position + count);
  const uint32_t newLength = SafeInteger(length() - count) + NumericCast<uint32_t>(text.size());

  // Leaves the block when the result doesn't fit or fills less than half of it. With a capacity of
  // 16, a result of 8 stays and one of 7 moves to a block of exactly 7. The old block lives until
  // `exact` is destroyed, so a source inside it can still be read after the swap is prepared.
  if (newLength > capacity() || 2 * uint64_t{newLength} < capacity()) {
    StringBase exact(newLength, Char());
    Traits::copy(exact.begin_, begin_, position);
    Traits::copy(exact.begin_ + position, text.data(), text.size());
    Traits::copy(exact.end_ - tail.size(), tail.data(), tail.size());
    swap(exact);
    return;
  }

  // Moving the tail could overwrite a source within the block.
  std::basic_string<Char> saved;
  if (holds(text.data())) text = saved.assign(text);
  // The tail goes first, or a longer text would overwrite it. Replacing 2 characters at 1 in
  // \"abcdef\" with \"XYZ\" moves \"def\" from 3 to 4 and gives \"aXYZdef\".
  Traits::move(begin_ + position + text.size(), tail.data(), tail.size());
  Traits::copy(begin_ + position, text.data(), text.size());
  setLength(newLength);
}

// The member bodies are visible only here, so another pair of character and encoding has to be
// added to this list and to the extern declarations in the header.
template class StringBase<char, AnsiEncoding>;
template class StringBase<char, AsciiEncoding>;
template class StringBase<char16_t, AnsiEncoding>;

uint32_t WideStringByteSize(WideView text) {
  // Throws OutOfRange from 2^31 units on, where the byte count no longer fits 32 bits.
  return SafeInteger(NumericCast<uint32_t>(text.size())) * sizeof(char16_t);
}

void CopyWideStringBytes(WideView text, uint8_t* first, const uint8_t* last) {
  // Advances only the local `first`; the caller's pointer stays.
  SerializeBytes(text.data(), WideStringByteSize(text), first, last);
}

WideString BytesToWideString(const uint8_t* first, const uint8_t* last) {
  WideString text(NumericCast<uint32_t>((last - first) / 2), u'\0');
  // Copying bytes avoids reading char16_t through a pointer that may be unaligned. Five bytes give
  // two units.
  if (!text.empty()) std::memcpy(text.data(), first, text.length() * sizeof(char16_t));
  return text;
}

}  // namespace kq::vel
