/*
 * Flattens a VarData into descriptor words and big-endian data, or only measures it. Both public
 * functions run the same Writer walk: GXVariantSize over two counting Outputs, VarDataToGXVariant
 * over two with ranges, and the two Outputs of a walk must be in the same mode. Writer::entry
 * frames a value and content dispatches on its type, while array, cluster and record come back to
 * entry for what they hold. A size that stands before what it measures is reserved with skip and
 * filled in with putAt.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "kq/vel/ByteView.h"
#include "kq/vel/NumericCast.h"
#include "kq/vel/SafeInteger.h"
#include "kq/vel/exception/Exceptions.h"
#include "quarn/hxstatic/GXVariant.h"

using kq::vel::AnsiString;
using kq::vel::AnsiView;
using kq::vel::NumericCast;
using kq::vel::UnableToConvert;
using Type = VarDataType;

namespace {

// Fills a range, or without one only counts, so that measuring and writing are the same walk.
template <class Unit>
class Output {
 public:
  Output() = default;
  explicit Output(std::span<Unit> range) : range_(range), counting_(false) {}

  bool counting() const { return counting_; }
  uint32_t size() const { return size_; }
  // Needs a range, since a counting Output has no units to show.
  std::span<const Unit> writtenSince(uint32_t position) const {
    return range_.subspan(position, size() - position);
  }

  // Leaves room to be filled in later, and returns its position.
  uint32_t skip(uint32_t count) {
    const uint32_t position = size_;
    size_ += count;
    // The count grows in both modes, but only a range can be too short. Checking here lets putAt
    // copy unchecked, provided that skip has reserved the place.
    if (!counting_ && size() > range_.size()) throw WithLocation(kq::vel::BufferOverflow());
    return position;
  }
  void putAt(uint32_t position, std::span<const Unit> units) {
    if (!counting_) std::copy(units.begin(), units.end(), range_.begin() + position);
  }
  void put(std::span<const Unit> units) { putAt(skip(NumericCast<uint32_t>(units.size())), units); }
  void put(Unit unit) { put({&unit, 1}); }

 private:
  std::span<Unit> range_;
  kq::vel::SafeInteger<uint32_t> size_;
  bool counting_ = true;
};

using Words = Output<uint16_t>;
using Bytes = Output<uint8_t>;

template <class T>
std::array<uint8_t, sizeof(T)> BigEndian(T number) {
  // Relies on a little-endian machine. The width is that of the argument's type, so callers must
  // pass the very type the reader expects: a uint32_t of 258 gives 00 00 01 02.
  auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(number);
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

// Works on a copy, because changeType alters its object.
AnsiString NarrowText(VarData text) {
  text.changeType(Type::AnsiString);
  return text.toAnsiString();
}

AnsiString KeyText(const VarData& key) {
  if (!key.is(Type::AnsiString) && !key.is(Type::UnicodeString)) {
    throw WithLocation(UnableToConvert());
  }
  return NarrowText(key);
}

const VarData& FindByName(const VarData& dictionary, const AnsiString& name) {
  // The name was narrowed by KeyText, so the key itself may be of either string type and both are
  // tried. A Unicode key that narrowing has altered may be found under neither, which throws.
  VarData key(name);
  if (!dictionary.contains(key)) key.changeType(Type::UnicodeString);
  if (!dictionary.contains(key)) throw WithLocation(UnableToConvert());
  return dictionary.find(key);
}

void PutName(AnsiView name, Words& words) {
  if (name.size() > UINT8_MAX) throw WithLocation(UnableToConvert());
  // The length, the text, and the pad of a last word that is half full.
  std::array<uint8_t, 1 + UINT8_MAX> packed{static_cast<uint8_t>(name.size())};
  std::copy(name.begin(), name.end(), packed.begin() + 1);
  // Makes size / 2 + 1 words: "abc" gives 0x0361, 0x6263 and "ab" gives 0x0261, 0x6200. With 255
  // bytes the last pair is packed[254] and packed[255], which is why the array has 256 elements.
  for (size_t i = 0; i <= name.size(); i += 2) {
    words.put(static_cast<uint16_t>(packed[i] << 8 | packed[i + 1]));
  }
}

// The data runs on through a whole value, while its descriptors go to several places.
class Writer {
 public:
  Writer(Bytes& data, GXMode mode) : data_(data), mode_(mode) {}

  void entry(const VarData& value, AnsiView name, Words& words) {
    // Size and code word are known only once content and name are written, so their place is kept.
    // A String named "abc" takes 2 + 2 + 2 words, which gives size 12 and code word 0x4030.
    const uint32_t start = words.skip(2);
    auto codeWord = static_cast<uint16_t>(content(value, words));
    if (!name.empty()) {
      codeWord |= kGXNameFlag;
      PutName(name, words);
    }
    // The size is in bytes and has 16 bits, so an entry can have at most 32767 words.
    const auto size = NumericCast<uint16_t>((words.size() - start) * sizeof(uint16_t));
    words.putAt(start, std::array{size, codeWord});
  }

 private:
  // Writes the words that are the type's own, and the data.
  GXTypeCode content(const VarData& value, Words& words) {
    switch (value.type()) {
      case Type::Null:
        return GXTypeCode::Void;
      case Type::Bool:
        return scalar<uint8_t>(GXTypeCode::Boolean, value.toBool());
      case Type::Number:
        return number(value);
      case Type::AnsiString:
      case Type::UnicodeString:
      case Type::Raw:
        words.put(std::array{kGXVariableLength, kGXVariableLength});
        text(NarrowText(value));
        return GXTypeCode::String;
      case Type::Timestamp: {
        const kq::vel::AbsTime time = *value.tryGetTimestamp();
        data_.put(BigEndian(time.high));
        data_.put(BigEndian(time.low));
        return GXTypeCode::Timestamp;
      }
      case Type::Vector:
        // An empty Vector has no element whose entry could describe the Array.
        if (value.count() == 0) break;
        array(value, words);
        return GXTypeCode::Array;
      case Type::Dictionary:
        if (mode_ == GXMode::Clusters) {
          cluster(value, words);
          return GXTypeCode::Cluster;
        }
        if (mode_ != GXMode::Variants) break;
        record(value);
        return GXTypeCode::Variant;
      default:
        break;
    }
    throw WithLocation(UnableToConvert());
  }

  template <class Stored>
  GXTypeCode scalar(GXTypeCode code, auto number) {
    // For integers the cast keeps the low bits: 300 becomes 44 as an int8_t.
    data_.put(BigEndian(static_cast<Stored>(number)));
    return code;
  }

  GXTypeCode number(const VarData& value) {
    using Format = VarDataNumberFormat;
    switch (value.numberFormat()) {
      case Format::Double:
        return scalar<double>(GXTypeCode::Double, value.toDouble());
      case Format::Single:
        return scalar<float>(GXTypeCode::Single, value.toDouble());
      case Format::Int8:
        return scalar<int8_t>(GXTypeCode::Int8, value.toInt32());
      case Format::Int16:
        return scalar<int16_t>(GXTypeCode::Int16, value.toInt32());
      case Format::Int32:
        return scalar<int32_t>(GXTypeCode::Int32, value.toInt32());
      case Format::UInt8:
        return scalar<uint8_t>(GXTypeCode::UInt8, value.toUInt32());
      case Format::UInt16:
        return scalar<uint16_t>(GXTypeCode::UInt16, value.toUInt32());
      case Format::UInt32:
      // Bits32 shares the code of UInt32, so it is read back with the format UInt32.
      case Format::Bits32:
        return scalar<uint32_t>(GXTypeCode::UInt32, value.toUInt32());
    }
    throw WithLocation(UnableToConvert());
  }

  void text(const AnsiString& characters) {
    data_.put(BigEndian(characters.length()));
    data_.put(kq::vel::ByteView(characters));
  }

  void array(const VarData& vector, Words& words) {
    constexpr uint16_t kDimensions = 1;
    words.put(std::array{kDimensions, kGXVariableLength, kGXVariableLength});
    const uint32_t count = vector.count();
    data_.put(BigEndian(count));

    const VarData first = vector.elementAt(0);
    const uint32_t start = words.size();
    entry(first, {}, words);

    // The descriptor of the first element stands for them all.
    std::vector<uint16_t> scratch(words.counting() ? 0 : words.size() - start);
    for (uint32_t i = 1; i < count; ++i) {
      const VarData element = vector.elementAt(i);
      // The data of each element is written, but its descriptor goes to a throwaway Output that
      // starts at 0 again, just to be held against the first one.
      Words own = words.counting() ? Words() : Words(scratch);
      entry(element, {}, own);
      // Counting leaves no words to compare, so the type words stand in. A difference further
      // inside, as between a Vector of Int8 and a Vector of Double, shows only when writing.
      const bool alike = words.counting()
                             ? element.typeWord() == first.typeWord()
                             : std::ranges::equal(own.writtenSince(0), words.writtenSince(start));
      if (!alike) throw WithLocation(UnableToConvert());
    }
  }

  void cluster(const VarData& dictionary, Words& words) {
    // The count has one word, so a Cluster can hold at most 65535 elements.
    words.put(NumericCast<uint16_t>(dictionary.count()));
    for (const auto [key, value] : dictionary) entry(value, KeyText(key), words);
  }

  // A Dictionary is a record of Void with attributes, any other value a record without.
  void record(const VarData& value) {
    const uint32_t start = data_.skip(sizeof(uint32_t));
    if (value.is(Type::Dictionary)) {
      recordContent(VarData());
      attributes(value);
    } else {
      recordContent(value);
      data_.put(BigEndian(uint32_t{0}));
    }
    // The length includes its own four bytes. A Number of format Int32 takes 4 for the length, 4
    // for the descriptor, 4 for the data and 4 for the attribute count, so 16 is stored.
    data_.putAt(start, BigEndian(data_.size() - start));
  }

  void recordContent(const VarData& value) {
    uint32_t wordCount = 0;
    uint32_t byteCount = 0;
    // In a record the descriptor precedes the data, yet it is complete only after them. So it is
    // measured first, its place is skipped, and the words are copied there once entry has written
    // the data behind it.
    GXVariantSize(value, {}, mode_, wordCount, byteCount);
    uint32_t position = data_.skip(wordCount * sizeof(uint16_t));
    // The measurement has already counted the data, so no second walk is needed.
    if (data_.counting()) {
      data_.skip(byteCount);
      return;
    }
    std::vector<uint16_t> descriptor(wordCount);
    Words words(descriptor);
    entry(value, {}, words);
    for (const uint16_t word : descriptor) {
      data_.putAt(position, BigEndian(word));
      position += sizeof(word);
    }
  }

  void attributes(const VarData& dictionary) {
    std::vector<AnsiString> names;
    names.reserve(dictionary.count());
    for (const auto [key, value] : dictionary) names.push_back(KeyText(key));
    // Sorting makes the output independent of the order in which the Dictionary yields its keys.
    std::sort(names.begin(), names.end(),
              [](const AnsiString& a, const AnsiString& b) { return a.compare(b) < 0; });

    data_.put(BigEndian(dictionary.count()));
    for (const AnsiString& name : names) {
      // In the data a name has a 32-bit length, so the 255 bytes that PutName allows are no limit
      // here.
      text(name);
      record(FindByName(dictionary, name));
    }
  }

  Bytes& data_;
  const GXMode mode_;
};

}  // namespace

void GXVariantSize(const VarData& value, AnsiView name, GXMode mode, uint32_t& wordCount,
                   uint32_t& byteCount) {
  Words words;
  Bytes bytes;
  Writer(bytes, mode).entry(value, name, words);
  // Reached only when the walk succeeds; a throw leaves both counts untouched.
  wordCount = words.size();
  byteCount = bytes.size();
}

void VarDataToGXVariant(const VarData& value, AnsiView name, GXMode mode,
                        std::span<uint16_t> descriptor, std::span<uint8_t> data) {
  Words words(descriptor);
  Bytes bytes(data);
  // A throw from the walk can leave the ranges partly written.
  Writer(bytes, mode).entry(value, name, words);
}
