#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "kq/vel/DLLAlloc.h"
#include "kq/vel/NumericCast.h"
#include "kq/vel/TextView.h"

namespace kq::vel {

// The code page through which a narrow string converts from and to wide text.
struct AnsiEncoding {
  static constexpr const char* kName = "";
};
struct AsciiEncoding {
  static constexpr const char* kName = "US-ASCII";
};

// A NUL-terminated string in the task allocator, with a 32-bit length.
//
// The comparison operators IGNORE CASE; compare `view()`s for an exact match. Searches are exact.
// A null pointer counts as the empty text, any source may be part of the string itself, and an
// operation that throws leaves the string as it was. A position beyond the length throws
// OutOfRange2; a count is cut to the characters that there are.
template <class Char, class Encoding>
class StringBase {
  static constexpr bool kIsWide = std::is_same_v<Char, char16_t>;
  using OtherChar = std::conditional_t<kIsWide, char, char16_t>;
  using OtherView = std::basic_string_view<OtherChar>;
  using Text = TextView<Char>;

 public:
  using value_type = Char;
  using size_type = uint32_t;
  using iterator = Char*;
  using const_iterator = const Char*;
  using View = std::basic_string_view<Char>;

  // As a result "not found", as a count "all the rest".
  static constexpr uint32_t npos = UINT32_MAX;

  StringBase() : StringBase(View()) {}
  StringBase(View text) : StringBase(Text(text), Text()) {}
  StringBase(const Char* text) : StringBase(Text(text), Text()) {}
  StringBase(const Char* text, uint32_t length) : StringBase(View(text, text ? length : 0)) {}
  StringBase(const Char* first, const Char* last)
      : StringBase(first, NumericCast<uint32_t>(last - first)) {}
  StringBase(uint32_t count, Char fill);
  // `head` followed by `tail`. Two plain pointers are a range, not two texts.
  StringBase(Text head, Text tail);

  // From the other width, through the narrow side's code page.
  explicit StringBase(OtherView text) : StringBase(converted(text, Encoding::kName)) {}
  explicit StringBase(const OtherChar* text) : StringBase(OtherView(TextView<OtherChar>(text))) {}
  StringBase(const OtherChar* text, uint32_t length)
      : StringBase(OtherView(text, text ? length : 0)) {}
  StringBase(const OtherChar* first, const OtherChar* last)
      : StringBase(first, NumericCast<uint32_t>(last - first)) {}
  template <class OtherEncoding>
  explicit StringBase(const StringBase<OtherChar, OtherEncoding>& text)
      : StringBase(converted(text, kIsWide ? OtherEncoding::kName : Encoding::kName)) {}

  StringBase(const StringBase& other) : StringBase(other.view()) {}
  // Can throw, because even the empty string that is left behind owns a block.
  // NOLINTNEXTLINE(performance-noexcept-move-constructor)
  StringBase(StringBase&& other) : StringBase() { swap(other); }
  ~StringBase() { DLLFree(std::exchange(begin_, nullptr)); }

  // Assigning and editing keep the block when the result fills at least half of it.
  StringBase& operator=(View text);
  StringBase& operator=(const Char* text);
  StringBase& operator=(const StringBase& other);
  StringBase& operator=(StringBase&& other) noexcept {
    swap(other);
    return *this;
  }
  template <std::same_as<OtherChar> Other>
  StringBase& operator=(const Other* text) {
    return *this = StringBase(text);
  }
  template <class OtherEncoding>
  StringBase& operator=(const StringBase<OtherChar, OtherEncoding>& text) {
    return *this = StringBase(text);
  }

  // Always takes a new block of the exact size.
  StringBase& assign(const Char* text, uint32_t length) { return *this = StringBase(text, length); }

  void swap(StringBase& other) noexcept {
    std::swap(begin_, other.begin_);
    std::swap(end_, other.end_);
    std::swap(capacityEnd_, other.capacityEnd_);
  }

  uint32_t length() const noexcept { return static_cast<uint32_t>(end_ - begin_); }
  uint32_t size() const noexcept { return length(); }
  uint32_t capacity() const noexcept { return static_cast<uint32_t>(capacityEnd_ - begin_); }
  bool empty() const noexcept { return begin_ == end_; }

  View view() const noexcept { return {begin_, length()}; }
  operator View() const noexcept { return view(); }
  const Char* c_str() const noexcept { return begin_; }
  Char* data() noexcept { return begin_; }
  const Char* data() const noexcept { return begin_; }
  Char* begin() noexcept { return begin_; }
  const Char* begin() const noexcept { return begin_; }
  Char* end() noexcept { return end_; }
  const Char* end() const noexcept { return end_; }

  // Unchecked.
  Char& operator[](uint32_t index) noexcept { return begin_[index]; }
  const Char& operator[](uint32_t index) const noexcept { return begin_[index]; }
  Char front() const noexcept { return *begin_; }
  Char back() const noexcept { return end_[-1]; }

  // When the block is too small, appending takes one of twice the new length.
  StringBase& append(Text text);
  StringBase& append(Text text, uint32_t position, uint32_t count);
  StringBase& append(const Char* text, uint32_t length) {
    return append(Text(text, text ? length : 0));
  }
  StringBase& append(uint32_t count, Char fill);
  StringBase& append(Char character) { return append(1, character); }
  // Stops at the text's NUL or after `count` characters.
  StringBase& appendAtMost(const Char* text, uint32_t count);
  StringBase& operator+=(Text text) { return append(text); }
  StringBase& operator+=(Char character) { return append(character); }
  void push_back(Char character) { append(character); }

  StringBase& insert(uint32_t position, Text text) { return replace(position, 0, text); }
  StringBase& replace(uint32_t position, uint32_t count, Text text, uint32_t textPosition = 0,
                      uint32_t textCount = npos);
  StringBase& erase(uint32_t position = 0, uint32_t count = npos);
  // Returns the place of the first character after those erased.
  Char* erase(const Char* first, const Char* last);
  void clear() { erase(); }
  void resize(uint32_t newLength, Char fill = Char());

  StringBase substr(uint32_t position, uint32_t count = npos) const;
  // Copies no NUL. Returns the number of characters copied.
  uint32_t copy(Char* buffer, uint32_t count, uint32_t position = 0) const;

  // A start at or beyond the length finds nothing, not even the empty text.
  uint32_t find(Text text, uint32_t start = 0) const noexcept {
    return start < length() ? index(view().find(text, start)) : npos;
  }
  uint32_t find(Char character, uint32_t start = 0) const noexcept {
    return index(view().find(character, start));
  }
  // Never finds the empty text.
  uint32_t rfind(Text text, uint32_t start = npos) const noexcept {
    return text.empty() ? npos : index(view().rfind(text, start));
  }
  uint32_t rfind(Char character, uint32_t start = npos) const noexcept {
    return index(view().rfind(character, start));
  }

  uint32_t findFirstOf(Text set, uint32_t start = 0) const noexcept {
    return index(view().find_first_of(set, start));
  }
  // An empty set gives the start, even one beyond the length.
  uint32_t findFirstNotOf(Text set, uint32_t start = 0) const noexcept {
    return set.empty() ? start : index(view().find_first_not_of(set, start));
  }
  uint32_t findLastOf(Text set, uint32_t start = npos) const noexcept {
    return index(view().find_last_of(set, start));
  }
  uint32_t findLastNotOf(Text set, uint32_t start = npos) const noexcept {
    return index(view().find_last_not_of(set, start));
  }
  uint32_t findFirstOf(Char one, uint32_t start = 0) const noexcept { return find(one, start); }
  uint32_t findFirstNotOf(Char one, uint32_t start = 0) const noexcept {
    return findFirstNotOf(Text(&one, 1), start);
  }
  uint32_t findLastOf(Char one, uint32_t start = npos) const noexcept { return rfind(one, start); }
  uint32_t findLastNotOf(Char one, uint32_t start = npos) const noexcept {
    return findLastNotOf(Text(&one, 1), start);
  }

  // Negative, 0 or positive. Wide strings ignore case; narrow ones compare as unsigned bytes.
  int compare(Text other) const;
  // Compares a part of this string, ignoring case.
  int compare(uint32_t position, uint32_t count, const Char* text, uint32_t textLength) const;

  bool operator==(const StringBase& other) const { return compareNoCase(other) == 0; }
  bool operator==(const Char* other) const { return compareNoCase(other) == 0; }
  bool operator==(View other) const { return compareNoCase(other) == 0; }
  std::weak_ordering operator<=>(const StringBase& other) const {
    return compareNoCase(other) <=> 0;
  }
  std::weak_ordering operator<=>(const Char* other) const { return compareNoCase(other) <=> 0; }
  std::weak_ordering operator<=>(View other) const { return compareNoCase(other) <=> 0; }

  friend StringBase operator+(const StringBase& head, const StringBase& tail) {
    return {Text(head), Text(tail)};
  }
  friend StringBase operator+(const StringBase& head, const Char* tail) {
    return {Text(head), Text(tail)};
  }
  friend StringBase operator+(const Char* head, const StringBase& tail) {
    return {Text(head), Text(tail)};
  }
  friend StringBase operator+(const StringBase& head, Char tail) {
    return {Text(head), Text(&tail, 1)};
  }

  // Narrow: [u32 length + 1][characters][NUL]. Wide: [u32 byte count][UTF-8, see Utf8.h].
  // When these throw, the cursor has not moved.
  uint32_t serializedSize() const noexcept;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  // The standard's "not found" is all ones too.
  static uint32_t index(size_t position) noexcept { return static_cast<uint32_t>(position); }
  static StringBase converted(OtherView text, const char* encodingName);

  int compareNoCase(Text other) const;
  bool holds(const Char* character) const noexcept;
  void allocate(uint32_t newLength);
  void setLength(uint32_t newLength) noexcept;
  Char* extend(uint32_t count);
  void splice(uint32_t position, uint32_t count, View text);

  Char* begin_;        // Never null.
  Char* end_;          // The NUL.
  Char* capacityEnd_;  // The last place where the NUL may stand.
};

using AnsiString = StringBase<char, AnsiEncoding>;
using AsciiString = StringBase<char, AsciiEncoding>;
using WideString = StringBase<char16_t, AnsiEncoding>;

extern template class StringBase<char, AnsiEncoding>;
extern template class StringBase<char, AsciiEncoding>;
extern template class StringBase<char16_t, AnsiEncoding>;

// The size of the UTF-16 text in bytes, without the NUL.
uint32_t WideStringByteSize(WideView text);

// Copies those bytes to the start of [first, last). Throws BufferOverflow when they don't fit.
void CopyWideStringBytes(WideView text, uint8_t* first, const uint8_t* last);

// Takes the bytes, which need not be aligned, as UTF-16 units. An odd last byte is left out.
WideString BytesToWideString(const uint8_t* first, const uint8_t* last);

}  // namespace kq::vel
