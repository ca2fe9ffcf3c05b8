/*
 * Rebuilds a VarData from a descriptor and its data in one recursive pass. Reader::entry frames
 * one entry and content picks the value by type code; array, cluster and record call entry again
 * for what they hold. They all draw on one data cursor, data_, so values must be read in exactly
 * the order in which they lie. The cursor into the descriptor is passed along instead, because an
 * array goes back over its element's entry and a record brings a descriptor of its own inside the
 * data.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kq/vel/exception/Exceptions.h"
#include "quarn/hxstatic/GXVariant.h"

using kq::vel::SyntaxError;
using kq::vel::UnableToConvert;

namespace {

// Both hold what is still to be read.
using Words = std::span<const uint16_t>;
using Bytes = std::span<const uint8_t>;

template <class Unit>
std::span<const Unit> Take(std::span<const Unit>& input, size_t count) {
  // This has to come before the cut, since subspan and first are undefined beyond the end. Lengths
  // from the input need no check of their own before they get here.
  if (count > input.size()) throw WithLocation(SyntaxError());
  return std::exchange(input, input.subspan(count)).first(count);
}

uint16_t TakeWord(Words& words) { return Take(words, 1)[0]; }

template <class T>
T TakeBigEndian(Bytes& data) {
  const Bytes bytes = Take(data, sizeof(T));
  std::array<uint8_t, sizeof(T)> reversed{};
  // Relies on a little-endian machine, where the reversed bytes are the number: 00 00 01 02
  // becomes 0x00000102, or 258.
  std::reverse_copy(bytes.begin(), bytes.end(), reversed.begin());
  return std::bit_cast<T>(reversed);
}

// A fixed length or a second dimension is refused as unsupported, not as malformed, hence
// UnableToConvert.
void ExpectWord(Words& words, uint16_t expected) {
  if (TakeWord(words) != expected) throw WithLocation(UnableToConvert());
}

void ExpectVariableLength(Words& words) {
  ExpectWord(words, kGXVariableLength);
  ExpectWord(words, kGXVariableLength);
}

// The words of the entry that starts the descriptor, by its own size word.
size_t EntryWordCount(Words words) {
  // `words` is a copy, so the caller's cursor stays put. An odd size rounds down, 9 bytes to 4
  // words; 0 and 1 give no word at all and are refused.
  const size_t count = TakeWord(words) / sizeof(uint16_t);
  if (count == 0) throw WithLocation(SyntaxError());
  return count;
}

// The first word holds the length and the first character. "abc" is 0x0361, 0x6263, so 3 / 2 = 1
// more word is taken; "ab" is 0x0261, 0x6200, and the resize drops the pad.
std::string TakeName(Words& words) {
  const uint16_t first = TakeWord(words);
  const size_t length = first >> 8;
  std::string name(1, static_cast<char>(first));
  for (const uint16_t word : Take(words, length / 2)) {
    name += {static_cast<char>(word >> 8), static_cast<char>(word)};
  }
  name.resize(length);
  return name;
}

class Reader {
 public:
  struct Entry {
    VarData value;
    std::optional<std::string> name;
  };

  Reader(Bytes data, size_t descriptorBytes, GXMode mode, bool wideStrings)
      : data_(data),
        emptyEntriesLeft_(kSpareEmptyEntries + descriptorBytes + data.size()),
        mode_(mode),
        wideStrings_(wideStrings) {}

  // `depth` is the number of containers around the entry.
  Entry entry(Words& words, uint32_t depth) {
    const size_t wordCount = EntryWordCount(words);
    // `own` runs ahead through the content while `words` waits at the start, so that the size word
    // decides where the next entry begins.
    Words own = words;
    TakeWord(own);
    const uint16_t codeWord = TakeWord(own);
    const bool named = (codeWord & kGXNameFlag) != 0;

    const size_t dataBefore = data_.size();
    // The cast to the 8-bit enum drops the high byte and with it the name flag: 0x4030 gives
    // String.
    Entry result{content(static_cast<GXTypeCode>(codeWord), named, own, depth), std::nullopt};
    // Only an entry that moved no data uses up the allowance, such as a Void or a Cluster of
    // Voids. Without this, the four bytes of an Array's count could ask for four billion Voids.
    if (data_.size() == dataBefore && emptyEntriesLeft_-- == 0) throw WithLocation(SyntaxError());
    if (named) result.name = TakeName(own);

    Take(words, wordCount);
    // More words left here than in `own` means that the content or the name ran past the declared
    // size. Stopping short is accepted, which an unnamed Array with a count of 0 needs.
    if (words.size() > own.size()) throw WithLocation(SyntaxError());
    return result;
  }

 private:
  // An array repeats its element's entry as often as its count says. The data puts a bound on that,
  // except for entries that take none of it: those get an allowance.
  static constexpr size_t kSpareEmptyEntries = 4096;

  static uint32_t inside(uint32_t depth) {
    if (depth == kMaxVarDataNesting) throw WithLocation(SyntaxError());
    return depth + 1;
  }

  template <class T>
  T read() {
    return TakeBigEndian<T>(data_);
  }

  VarData content(GXTypeCode code, bool named, Words& words, uint32_t depth) {
    using Format = VarDataNumberFormat;
    switch (code) {
      case GXTypeCode::Void:
        return {};
      case GXTypeCode::Int8:
        return VarData(read<int8_t>(), Format::Int8);
      case GXTypeCode::Int16:
        return VarData(read<int16_t>(), Format::Int16);
      case GXTypeCode::Int32:
        return VarData(read<int32_t>(), Format::Int32);
      case GXTypeCode::UInt8:
        return VarData(read<uint8_t>(), Format::UInt8);
      case GXTypeCode::UInt16:
        return VarData(read<uint16_t>(), Format::UInt16);
      case GXTypeCode::UInt32:
        return VarData(read<uint32_t>(), Format::UInt32);
      case GXTypeCode::Single:
        return VarData(read<float>(), Format::Single);
      case GXTypeCode::Double:
        return VarData(read<double>());
      case GXTypeCode::Boolean:
        return VarData(read<uint8_t>() != 0);
      case GXTypeCode::Timestamp: {
        // This read has its own statement because the order of two reads among one call's
        // arguments is unspecified.
        const auto seconds = read<int64_t>();
        return VarData::newTimestamp(kq::vel::AbsTime::fromParts(seconds, read<uint64_t>()));
      }
      case GXTypeCode::String:
        ExpectVariableLength(words);
        return text();
      case GXTypeCode::Array:
        return array(named, words, inside(depth));
      case GXTypeCode::Cluster:
        if (mode_ != GXMode::Clusters) break;
        return cluster(words, inside(depth));
      case GXTypeCode::Variant:
        if (mode_ != GXMode::Variants) break;
        // record may also return a plain value, but only an attribute can have one; here it is
        // refused.
        if (VarData value = record(depth); value.is(VarDataType::Dictionary)) return value;
        break;
    }
    throw WithLocation(UnableToConvert());
  }

  VarData textValue(const void* characters, size_t length) const {
    VarData value(static_cast<const char*>(characters), static_cast<uint32_t>(length));
    if (wideStrings_) value.changeType(VarDataType::UnicodeString);
    return value;
  }

  VarData text() {
    const Bytes characters = Take(data_, read<uint32_t>());
    return textValue(characters.data(), characters.size());
  }

  VarData array(bool named, Words& words, uint32_t depth) {
    constexpr uint16_t kDimensions = 1;
    ExpectWord(words, kDimensions);
    ExpectVariableLength(words);
    const auto count = read<uint32_t>();
    // The name lies behind the element's entry, even when no element reads that.
    if (count == 0 && named) Take(words, EntryWordCount(words));

    const Words elementEntry = words;
    VarData elements;
    for (uint32_t i = 0; i < count; ++i) {
      // Each element is read by the same entry. After the last one `words` stands behind it, where
      // the Array's name follows.
      words = elementEntry;
      elements.setElement(i, entry(words, depth).value);
    }
    return elements;
  }

  VarData cluster(Words& words, uint32_t depth) {
    VarData elements = VarData::newDictionary();
    for (uint16_t left = TakeWord(words); left != 0; --left) {
      auto [value, name] = entry(words, depth);
      if (!name || name->empty()) throw WithLocation(UnableToConvert());
      elements.insert(textValue(name->data(), name->size()), std::move(value));
    }
    return elements;
  }

  VarData record(uint32_t depth) {
    const auto length = read<uint32_t>();
    // The length counts its own four bytes, so a length of 16 needs 12 more in data_. It serves as
    // a check only; the content decides how far reading goes.
    if (length < sizeof(length) || length - sizeof(length) > data_.size()) {
      throw WithLocation(SyntaxError());
    }
    const std::vector<uint16_t> descriptor = contentDescriptor();
    Words words = descriptor;
    const uint32_t inner = inside(depth);
    VarData value = entry(words, inner).value;

    auto attributesLeft = read<uint32_t>();
    // Content and attributes exclude each other. Null content gives a Dictionary, an empty one if
    // there are no attributes.
    if (!value.isNull()) {
      if (attributesLeft != 0) throw WithLocation(UnableToConvert());
      return value;
    }
    VarData attributes = VarData::newDictionary();
    for (; attributesLeft != 0; --attributesLeft) {
      VarData name = text();
      attributes.insert(std::move(name), record(inner));
    }
    return attributes;
  }

  std::vector<uint16_t> contentDescriptor() {
    // A copy to peek with, because the size includes its own word: 00 04 00 03 must be taken
    // whole, as 0x0004 and 0x0003.
    Bytes ahead = data_;
    Bytes bytes = Take(data_, TakeBigEndian<uint16_t>(ahead));
    std::vector<uint16_t> descriptor(bytes.size() / sizeof(uint16_t));
    for (uint16_t& word : descriptor) word = TakeBigEndian<uint16_t>(bytes);
    return descriptor;
  }

  Bytes data_;
  size_t emptyEntriesLeft_;
  const GXMode mode_;
  const bool wideStrings_;
};

}  // namespace

void GXVariantToVarData(VarData& value, Words descriptor, Bytes data, GXMode mode,
                        kq::vel::AnsiString& name, bool wideStrings) {
  // The entry is read completely before a result is assigned, so a throw from the Reader leaves
  // `value` and `name` as they were.
  Reader::Entry entry =
      Reader(data, descriptor.size_bytes(), mode, wideStrings).entry(descriptor, 0);
  if (entry.name) name = *entry.name;
  value = std::move(entry.value);
}
