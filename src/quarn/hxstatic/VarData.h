#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <utility>

#include "interfaces/VarDataGuts.h"
#include "kq/vel/AbsTime.h"
#include "kq/vel/StringBase.h"
#include "quarn/hxstatic/VarDataIterator.h"
#include "quarn/hxstatic/VarDataType.h"

namespace kq::vel {
class AutoBuffer;
class FlexData;
}  // namespace kq::vel

// An operation was used on a value of another kind.
class TypeErrorException : public std::exception {
 public:
  const char* what() const noexcept override { return "VarData type error"; }
};

// VarData::fromBytes was given bytes that hold no value.
class DeserializationErrorException : public std::exception {
 public:
  const char* what() const noexcept override { return "VarData deserialization error"; }
};

// A view of a flattened GX variant; see GXVariant.h.
struct GXVariant {
  std::span<const uint16_t> descriptor;
  std::span<const uint8_t> data;
};

// A dynamic value of 16 bytes: a type word and a payload. Booleans and numbers live in the payload;
// all else lives in counted guts, which copies share, so copying is cheap whatever the size.
//
// One VarData is used by one thread at a time; its copies may be on other threads. A value that
// was moved from is Null. Pointers and views that a value hands out last while it is unchanged.
class VarData {
 public:
  struct Cell;

  // The `compact` argument of the serialised forms: the network's form, and the database's.
  static constexpr bool kCompact = true;
  static constexpr bool kFull = false;

  // Construction. A null or empty text or byte string has no guts.

  VarData() noexcept = default;
  explicit VarData(bool value) noexcept;
  explicit VarData(uint32_t value) noexcept;  // Of format Double.
  explicit VarData(double value, VarDataNumberFormat format = VarDataNumberFormat::Double) noexcept;
  explicit VarData(const char* text);
  VarData(const char* characters, uint32_t length);
  explicit VarData(const kq::vel::AnsiString& text);
  explicit VarData(const char16_t* text);
  VarData(const char16_t* units, uint32_t count);
  explicit VarData(const kq::vel::WideString& text);
  explicit VarData(const kq::vel::FlexData& value);
  explicit VarData(kq::vel::FlexData&& value);  // Takes over the buffer.
  explicit VarData(const GXVariant& variant);
  // Any other pointer would quietly become a Bool.
  explicit VarData(const void*) = delete;

  static VarData Bits32(uint32_t value) noexcept;
  static VarData newRaw(const uint8_t* bytes, uint32_t length);
  static VarData newCell(uint16_t first, uint16_t second, const VarData& value);
  static VarData newTimestamp(const kq::vel::AbsTime& time);
  static VarData newTimeValue(const kq::vel::AbsTime& time);
  static VarData newDictionary();
  static VarData newReserved8() noexcept;
  static VarData newReserved11() noexcept;
  static VarData newGXVariant(const uint16_t* words, uint32_t wordCount, const uint8_t* data,
                              uint32_t dataLength);
  // Reads a serialised FlexData at the cursor and moves the cursor past it.
  static VarData readFlexData(const uint8_t*& cursor, const uint8_t* end);

  VarData(const VarData& other) noexcept : typeWord_(other.typeWord_), payload_(other.payload_) {
    if (IVarDataGuts* shared = guts()) shared->AddRef();
  }
  VarData(VarData&& other) noexcept
      : typeWord_(std::exchange(other.typeWord_, kNullWord)),
        payload_(std::exchange(other.payload_, 0)) {}
  VarData& operator=(VarData other) noexcept {
    swap(other);
    return *this;
  }
  ~VarData() {
    if (IVarDataGuts* owned = guts()) owned->Release();
  }
  void swap(VarData& other) noexcept {
    std::swap(typeWord_, other.typeWord_);
    std::swap(payload_, other.payload_);
  }

  // Setters. One that fails leaves the value as it was.

  void clear() noexcept { *this = VarData(); }
  void setBool(bool value) noexcept { *this = VarData(value); }
  void setInt32(int32_t value) noexcept { setDouble(value); }  // Of format Double.
  void setDouble(double value) noexcept { *this = VarData(value); }
  void setBits32(uint32_t value) noexcept { *this = Bits32(value); }
  void setDateTime(uint64_t nanoseconds) noexcept;
  void setUInt64(uint64_t value) noexcept;
  void setOpaque32(uint32_t value) noexcept;
  void setReserved8() noexcept { *this = newReserved8(); }
  void setReserved11() noexcept { *this = newReserved11(); }
  void setAnsiString(const char* text) { *this = VarData(text); }
  void setUnicodeString(const char16_t* text) { *this = VarData(text); }
  void setRaw(const uint8_t* bytes, uint32_t length) { *this = newRaw(bytes, length); }
  void setTimestamp(const kq::vel::AbsTime& time) { *this = newTimestamp(time); }
  void setTimeValue(const kq::vel::AbsTime& time) { *this = newTimeValue(time); }
  // Converts the value to a Number first, unless it is one.
  void setNumberFormat(VarDataNumberFormat format);
  // Inverts a Bool and leaves every other kind alone.
  void negate() noexcept;

  // The type.

  uint32_t typeWord() const noexcept { return typeWord_; }
  VarDataType type() const noexcept { return static_cast<VarDataType>(typeWord_); }
  VarDataNumberFormat numberFormat() const noexcept {
    return static_cast<VarDataNumberFormat>((typeWord_ & kFormatMask) >> kFormatShift);
  }
  bool is(VarDataType expected) const noexcept { return type() == expected; }
  bool isNull() const noexcept { return is(VarDataType::Null); }
  // Throws TypeErrorException unless the value is of the expected type.
  VarDataType checkType(VarDataType expected) const;

  // Typed access that gives nothing (or false, or null) for a value of another kind.

  std::optional<bool> tryGetBool() const noexcept;
  std::optional<double> tryGetNumber() const noexcept;
  std::optional<uint32_t> tryGetBits32() const;  // Only for a Number of format Bits32.
  std::optional<uint64_t> tryGetDateTime() const noexcept;
  std::optional<uint64_t> tryGetUInt64() const noexcept;
  std::optional<std::span<const uint8_t>> tryGetRaw() const;
  std::optional<Cell> tryGetCell() const;
  std::optional<kq::vel::AbsTime> tryGetTimestamp() const;
  std::optional<kq::vel::AbsTime> tryGetTimeValue() const;
  // NUL-terminated; count() is the length.
  bool getAnsiChars(const char*& characters) const;
  const char* getAnsiChars() const;
  bool getUnicodeChars(const char16_t*& characters) const;

  // Typed access that throws TypeErrorException for a value of another kind.

  uint32_t getOpaque32() const;
  std::span<const uint8_t> getRaw() const;
  GXVariant getGXVariant() const;
  const kq::vel::FlexData* asFlexData() const;
  kq::vel::AnsiString toAnsiString() const;
  kq::vel::WideString toUnicodeString() const;
  // What a GXVariant or a scalar FlexData stands for; UnableToConvert when it has no plain form.
  VarData plainValue() const;

  // Views of a value of any kind.

  bool toBool() const;
  double toDouble() const;
  // toDouble() truncated toward zero, by the rules of FlexData's numeric conversions.
  int64_t toInt64() const;
  int32_t toInt32() const;
  uint32_t toUInt32() const;
  // toDouble() floored and clamped to 32 unsigned bits; a NaN gives all ones.
  uint32_t toBits32() const;
  // The text that changeType(UnicodeString) would give.
  kq::vel::WideString toWideText() const;
  // The length of a text or byte string, the size of a Dictionary or Vector; else 0.
  uint32_t count() const;

  // Orders by type code, then by content. Number formats play no part, and a NaN that is not inside
  // a container compares equal to every number.
  int32_t compare(const VarData& other) const;
  bool operator==(const VarData& other) const { return compare(other) == 0; }

  // Conversion in place. A kind with no conversion to the target gives the target's empty value,
  // except that the target FlexData raises UnableToConvert. A failure leaves the value as it was.
  void changeType(VarDataType target);
  // Replaces a GXVariant or FlexData by its plain value; false, and no change, when there is none.
  // Only a lack of memory is thrown.
  bool expandWrapped();

  // Bitwise operations on toBits32(); the result is a Number of format Bits32.

  VarData operator|(const VarData& other) const { return Bits32(toBits32() | other.toBits32()); }
  VarData operator&(const VarData& other) const { return Bits32(toBits32() & other.toBits32()); }
  VarData operator^(const VarData& other) const { return Bits32(toBits32() ^ other.toBits32()); }
  VarData operator~() const { return Bits32(~toBits32()); }
  VarData& operator|=(const VarData& other) { return *this = *this | other; }
  VarData& operator&=(const VarData& other) { return *this = *this & other; }
  VarData& operator^=(const VarData& other) { return *this = *this ^ other; }

  // Vectors.

  // Null when the value is no Vector or has no such element.
  VarData elementAt(uint32_t index) const;
  VarData elementAt(uint32_t row, uint32_t column) const;
  // A value that is no Vector, or an empty one, first becomes element 0 of a new Vector. A gap is
  // filled with Null; OutOfRange when it exceeds IVectorGuts::kMaxGap.
  void setElement(uint32_t index, VarData value);
  void setElement(uint32_t row, uint32_t column, VarData value);

  // Dictionaries. Each operation throws TypeErrorException for a value of another kind. To walk
  // one in the order of its keys: for (auto [key, value] : dictionary).

  // Adds the entry or replaces its value.
  void insert(VarData key, VarData value);
  // Inserts Null when the key is absent.
  VarData& operator[](VarData key);
  void erase(const VarData& key);
  // Throws KeyErrorException when the key is absent.
  const VarData& find(const VarData& key) const;
  bool contains(const VarData& key) const;
  VarDataIterator begin() const;
  VarDataIterator end() const;
  VarDataIterator findIterator(const VarData& key) const;

  // Gives a Vector or Dictionary guts of its own, so that a change doesn't show in its copies.
  void detach();

  // The serialised forms: [u32 type word][payload], in a frame [u32 length][type word][payload].

  // The payload alone; OutOfRange beyond 32 bits.
  uint32_t payloadSize(bool compact) const;
  // These three report a release assertion and give 0 when the size exceeds 32 bits.
  uint32_t compactPayloadSize() const;
  uint32_t serializedSize(bool compact) const;  // With the frame: what serializeFramed() writes.
  uint32_t unframedSize(bool compact) const;    // What serialize() writes.

  // Write straight into the caller's buffer and move the cursor. `size` is the size just measured;
  // BufferOverflow when that much, or what the value needs, doesn't remain.
  void serialize(uint8_t*& cursor, const uint8_t* end, uint32_t size, bool compact) const;
  void serializeFramed(uint8_t*& cursor, const uint8_t* end, uint32_t size, bool compact) const;
  // False when the value is too large to serialise, and nothing was appended.
  bool appendTo(kq::vel::AutoBuffer& buffer, bool compact) const;
  bool appendFramedTo(kq::vel::AutoBuffer& buffer) const;  // In the compact form.

  // Replace the value by the one at the cursor and move the cursor past it. Bytes that hold no
  // value raise DeserializationError and change neither.
  void deserialize(const uint8_t*& cursor, const uint8_t* end, bool compact);
  void deserializeFramed(const uint8_t*& cursor, const uint8_t* end, bool compact);
  // Reads a compact frame; a bad one gives Null and is skipped, as far as the input goes.
  void deserializeFramedOrNull(const uint8_t*& cursor, uint32_t available);
  // Reads the value at the start of the bytes; DeserializationErrorException when there is none.
  static VarData fromBytes(const uint8_t* bytes, uint32_t length, uint32_t& consumed, bool compact);

 private:
  class Reader;

  static constexpr uint32_t kNullWord = static_cast<uint32_t>(VarDataType::Null);
  static constexpr uint32_t kFormatShift = 16;
  static constexpr uint32_t kFormatMask = 0xFU << kFormatShift;

  static VarData withPayload(VarDataType type, uint64_t payload) noexcept;
  // Takes over the caller's reference to `guts`, which may be null.
  static VarData adopt(VarDataType type, IVarDataGuts* guts) noexcept;

  // Null for a kind that has no guts.
  IVarDataGuts* guts() const noexcept {
    return (typeWord_ & VarDataGutsBit) != 0 ? reinterpret_cast<IVarDataGuts*>(payload_) : nullptr;
  }
  template <typename Interface>
  Interface* gutsAs() const noexcept {
    return static_cast<Interface*>(guts());
  }
  // Null when there are no guts or they lack the interface.
  template <typename Interface>
  kq::ComPtr<Interface> queryGuts() const {
    kq::ComPtr<Interface> found;
    if (IVarDataGuts* held = guts()) kq::Query(*held, found);
    return found;
  }
  bool hasVectorGuts() const noexcept {
    return (typeWord_ & VarDataArrayBit) != 0 && guts() != nullptr;
  }
  IDictionaryGuts& dictionary() const;
  IDictionaryGuts& detachedDictionary();

  VarData converted(VarDataType target) const;
  // The value as a text, of whichever width it comes in; Null for a kind that has no text.
  VarData textOfEitherWidth() const;
  void write(uint8_t*& cursor, const uint8_t* end, bool compact) const;

  uint32_t typeWord_ = kNullWord;
  uint64_t payload_ = 0;
};

struct VarData::Cell {
  uint16_t first = 0;
  uint16_t second = 0;
  VarData value;
};

constexpr uint64_t MakeUInt64(uint32_t high, uint32_t low) { return uint64_t{high} << 32 | low; }

// The graver of two result codes: a failure before a warning, and the first before the second.
constexpr int32_t CombineResults(int32_t first, int32_t second) {
  if (first < 0) return first;
  return second < 0 || first == 0 ? second : first;
}
