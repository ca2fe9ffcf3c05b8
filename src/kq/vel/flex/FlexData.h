#pragma once

#include <cstdint>

#include "kq/vel/AbsTime.h"
#include "kq/vel/ByteView.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "kq/vel/flex/FdTypeCode.h"

namespace kq::vel {

// What the type entry of a fixed-point number says about it. Lengths are in bits.
struct FixedPointFormat {
  bool isSigned = false;
  bool hasOverflowStatus = false;
  uint16_t wordLength = 0;
  int32_t integerWordLength = 0;

  bool operator==(const FixedPointFormat&) const = default;
};

// Where the elements on one side of a conversion lie. Both places hold packed little-endian
// elements at any alignment, so every combination converts alike.
enum class ElementPlace { Buffer, Caller };

// A self-describing value in one buffer, [u32 total length][attributes][type entry][data], which is
// also its serialised form (docs/flexdata.md). It has no lock of its own.
//
// A setter replaces the type and the data and, unless it says otherwise, keeps the attributes. It
// reuses the block when that is large enough, may be given this value's own bytes, and leaves the
// value as it was when it throws. Where a value goes inside another, an empty one is stored as
// NoValue, and nesting that a reader would refuse throws SyntaxError. A getter throws
// InvalidArgument for a value of another type. A size beyond 32 bits throws OutOfRange.
class FlexData {
 public:
  FlexData() = default;
  FlexData(const FlexData& other);
  FlexData(FlexData&& other) noexcept { swap(other); }
  FlexData& operator=(const FlexData& other);
  FlexData& operator=(FlexData&& other) noexcept;
  ~FlexData();

  // Each of these is an empty value followed by the setter with the same arguments.
  explicit FlexData(bool value) { setBool(value); }
  explicit FlexData(int8_t value) { setInt8(value); }
  explicit FlexData(uint8_t value) { setUInt8(value); }
  explicit FlexData(int16_t value) { setInt16(value); }
  explicit FlexData(uint16_t value) { setUInt16(value); }
  explicit FlexData(int32_t value) { setInt32(value); }
  explicit FlexData(uint32_t value) { setUInt32(value); }
  explicit FlexData(int64_t value) { setInt64(value); }
  explicit FlexData(uint64_t value) { setUInt64(value); }
  explicit FlexData(float value) { setSingle(value); }
  explicit FlexData(double value) { setDouble(value); }
  explicit FlexData(const AbsTime& time) { setTimestamp(time); }
  explicit FlexData(const AnsiString& text) { *this = text; }
  explicit FlexData(const WideString& text) { setWideString(text); }
  explicit FlexData(const void*) = delete;  // a text literal would become a boolean
  FlexData(const char* bytes, uint32_t size) { setString(bytes, size); }
  explicit FlexData(const Vector<FlexData>& elements);
  FlexData(FdTypeCode elementType, const Vector<uint32_t>& dimensions, const void* first,
           const void* last);
  FlexData(const Vector<uint32_t>& dimensions, const Vector<AnsiString>& elements);
  FlexData(const Vector<uint32_t>& dimensions, const Vector<WideString>& elements);
  FlexData(const Vector<FdTypeCode>& fieldTypes, const Vector<ByteView>& elements);
  FlexData(FdTypeCode sampleType, uint32_t sampleCount, const AbsTime& t0, double dt,
           const void* samples, const FlexData* attributes = nullptr);
  FlexData(FdTypeCode sampleType, uint32_t sampleCount, const uint8_t* record, const uint8_t* end);
  FlexData(uint32_t count, FdTypeCode sampleType, uint32_t sampleCount, const uint8_t* records,
           const uint8_t* end);
  FlexData(uint32_t count, FdTypeCode sampleType, const Vector<uint32_t>& sampleCounts,
           const Vector<AbsTime>& t0s, const Vector<double>& dts, const Vector<ByteView>& samples,
           const Vector<FlexData>* attributes = nullptr);

  void clear() noexcept;
  void swap(FlexData& other) noexcept;
  bool empty() const { return begin_ == nullptr; }
  // None for an empty value.
  FdTypeCode typeCode() const;

  // Orders by the bytes of the buffers, an empty value first.
  int32_t compare(const FlexData& other) const;
  bool operator==(const FlexData& other) const { return compare(other) == 0; }
  bool operator<(const FlexData& other) const { return compare(other) < 0; }

  // The serialised form: the buffer itself, or a u32 0 for an empty value.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  // Checks the form at `first` whole before it takes it: DeserializationError when the range is
  // shorter than the form, SyntaxError when the form is malformed. A null `first` clears.
  void deserialize(const uint8_t* first, const uint8_t* last);
  void assign(ByteView form);
  // The same at a cursor, which moves past the form. A failure clears the value.
  void deserializeAt(const uint8_t*& cursor, const uint8_t* end);
  // Takes over `storage`, a block from DLLAlloc of RoundEven(`length`) bytes whose first `length`
  // hold a serialised form, which it checks as deserialize does; so a large value that was received
  // into its own block needn't be copied. A failure frees the block and clears the value.
  void adopt(uint8_t* storage, uint32_t length);

  // Attributes. Names are compared byte for byte.
  bool hasAttributes() const;
  bool hasAttribute(const AnsiString& name) const;
  // Throws NotFound when there is none of that name.
  FlexData getAttribute(const AnsiString& name) const;
  // Replaces the attribute in its place, or adds it in front. An empty value first becomes Void.
  void setAttribute(const AnsiString& name, const FlexData& value);
  void removeAttribute(const AnsiString& name);
  Vector<AnsiString> attributeNames() const;

  // Scalars.
  void setBool(bool value);
  void setInt8(int8_t value);
  void setUInt8(uint8_t value);
  void setInt16(int16_t value);
  void setUInt16(uint16_t value);
  void setInt32(int32_t value);
  void setUInt32(uint32_t value);
  void setInt64(int64_t value);
  void setUInt64(uint64_t value);
  void setSingle(float value);
  void setDouble(double value);
  void setTimestamp(const AbsTime& time);
  void setString(const char* bytes, uint32_t size);
  FlexData& operator=(const AnsiString& text);
  void setWideString(const WideString& text);
  void setVoid();
  void setNoValue();
  // `size` zero bytes of that type; 0 stands for the type's own size. InvalidArgument for a smaller
  // size, and for a code that isn't a whole type entry by itself.
  void setType(FdTypeCode code, uint32_t size = 0);

  // True for Bool8, Bool16 and Int32, the types that asBool accepts.
  bool isBoolLike() const;
  bool asBool() const;
  // Each accepts the ten number types and converts as convertElements does.
  int8_t asInt8() const;
  uint8_t asUInt8() const;
  int16_t asInt16() const;
  uint16_t asUInt16() const;
  int32_t asInt32() const;
  uint32_t asUInt32() const;
  int64_t asInt64() const;
  uint64_t asUInt64() const;
  float asSingle() const;
  double asDouble() const;
  AbsTime asTimestamp() const;
  // The text of a String or AltString, without a NUL. Never null; valid until the value changes.
  const char* stringBytes(uint32_t& size) const;
  // Both accept a String and a WideString, and convert through the ANSI code page.
  AnsiString asAnsiString() const;
  WideString asWideString() const;

  // Fixed-point numbers. A `value` shorter than the word length needs throws BufferUnderflow, such
  // a destination BufferOverflow. `*overflow` is written only when the number has that status.
  void setFixedPoint(const FixedPointFormat& format, ByteView value, bool overflow);
  void setFixedPoint64(const FixedPointFormat& format, uint64_t value, bool overflow);
  uint32_t fixedPointByteCount() const;
  void getFixedPoint(FixedPointFormat& format, void* destination, uint32_t destinationSize,
                     bool* overflow = nullptr) const;
  void getFixedPointAsInt64(FixedPointFormat& format, int64_t& value,
                            bool* overflow = nullptr) const;

  // Variants. asVariant throws SyntaxError for another type.
  void setVariant(const FlexData& inner);
  FlexData asVariant() const;

  // Clusters of 1 to 65535 elements, each with its own attributes.
  void setCluster(const Vector<FlexData>& elements);
  void getClusterElements(Vector<FlexData>& elements) const;
  void getClusterElement(uint32_t index, FlexData& element) const;

  // The shape of an Array; a Cluster counts as one dimension of its elements.
  uint16_t dimensionCount() const;
  // 0 for a dimension that the value doesn't have.
  uint32_t dimensionSize(uint32_t dimension) const;
  // 0 for an Array without dimensions.
  uint32_t elementCount() const;
  FdTypeCode arrayElementType() const;

  // Arrays of the ten number types or Bool8. A range too short throws InvalidArgument.
  void setNumericArray(FdTypeCode elementType, const Vector<uint32_t>& dimensions,
                       const void* first, const void* last);
  void getArrayData(FdTypeCode requestedType, void* first, void* last) const;
  // The caller passes as many elements as the dimensions call for.
  void setStringArray(const Vector<uint32_t>& dimensions, const Vector<AnsiString>& elements,
                      FdTypeCode elementType = FdTypeCode::String);
  void setStringArray(const Vector<uint32_t>& dimensions, const Vector<WideString>& elements,
                      FdTypeCode elementType = FdTypeCode::WideString);
  // These append, and accept arrays of either width of text.
  void getStringArray(Vector<AnsiString>& texts) const;
  void getStrings(Vector<AnsiString>& texts) const { getStringArray(texts); }
  void getWideStringArray(Vector<WideString>& texts) const;
  // One dimension of clusters. Each view holds the fixed-size fields of one cluster, packed.
  void setClusterArray(const Vector<FdTypeCode>& fieldTypes, const Vector<ByteView>& elements);
  // Each element as a value of its own. SyntaxError when those would be out of all proportion to
  // this one, as the elements of a huge array of Void are.
  void getArrayElements(Vector<FlexData>& elements) const;

  // Waveforms. Samples are never converted. A record is [t0][f64 dt][samples], packed; records that
  // end too early throw SyntaxError. Of the four setters, only setWaveformArray keeps this value's
  // attributes.
  bool isWaveform() const;
  bool isWaveformArray() const;
  FdTypeCode waveformElementType() const;
  uint32_t waveformSampleCount() const;
  void waveformSampleCounts(Vector<uint32_t>& counts) const;
  void setWaveform(FdTypeCode sampleType, uint32_t sampleCount, const AbsTime& t0, double dt,
                   const void* samples, const FlexData* attributes = nullptr);
  void setWaveformFromRecord(FdTypeCode sampleType, uint32_t sampleCount, const uint8_t* record,
                             const uint8_t* end);
  void setWaveformArrayFromRecords(uint32_t count, FdTypeCode sampleType, uint32_t sampleCount,
                                   const uint8_t* records, const uint8_t* end);
  // `sampleCounts` says how much each of `samples` holds; the sizes of the views aren't consulted.
  void setWaveformArray(uint32_t count, FdTypeCode sampleType, const Vector<uint32_t>& sampleCounts,
                        const Vector<AbsTime>& t0s, const Vector<double>& dts,
                        const Vector<ByteView>& samples,
                        const Vector<FlexData>* attributes = nullptr);
  // Copies at most `capacity` samples.
  void getWaveform(uint32_t capacity, AbsTime& t0, double& dt, void* destination,
                   FlexData* attributes = nullptr) const;
  // Writes through each view as many samples as fit. BufferOverflow unless there is one view for
  // each waveform.
  void getWaveforms(Vector<AbsTime>& t0s, Vector<double>& dts, const Vector<ByteView>& destinations,
                    Vector<FlexData>* attributes = nullptr) const;
  void getWaveformRecord(uint32_t capacity, uint8_t* record, const uint8_t* end,
                         FlexData* attributes = nullptr) const;
  // Each record takes the room of `capacity` samples.
  void getWaveformRecords(uint32_t maxCount, uint32_t capacity, uint8_t* records,
                          const uint8_t* end) const;

  // Converts between the ten number types, Bool8 counting as Int8. An integer target keeps the low
  // bits. A floating value is first truncated to 32 bits for Int8, Int16 and Int32, and to 64 bits
  // otherwise; one too large for that gives the nearest limit of the target, and NaN gives 0.
  static void convertElements(uint32_t count, FdTypeCode sourceType, ElementPlace sourcePlace,
                              const void* source, FdTypeCode targetType, ElementPlace targetPlace,
                              void* target);

  // The buffer. Its block may reach beyond the total length, since it never shrinks.
  uint8_t* bufferBegin() { return begin_; }
  const uint8_t* bufferBegin() const { return begin_; }
  const uint8_t* bufferEnd() const { return end_; }
  // The leading entries and the type entry.
  ByteView descriptorView() const;
  ByteView dataView() const;

  // Primitives for building a buffer by hand; their caller answers for what it then holds.
  // Makes room for a type entry, which the caller writes, and for zeroed data.
  void prepare(uint32_t typeEntrySize, uint32_t dataSize, bool keepAttributes);
  // Changes the total length at the end of the buffer.
  void grow(int64_t delta);
  // Inserts zeros at `position`, or removes bytes there, and returns where that place now lies.
  uint8_t* splice(const uint8_t* position, int64_t delta);
  void setTotalLength(uint32_t total);
  // Finds the type entry and the data again.
  void recomputePointers(uint32_t total);
  // An empty descriptor, or a failure, clears the value.
  void assignFromViews(ByteView descriptor, ByteView data);

 private:
  uint32_t totalLength() const;
  const uint8_t* dataEnd() const { return data_ + dataSize_; }
  // Throws InvalidArgument for a value of any other type.
  void expectType(FdTypeCode code) const;

  void reserve(uint32_t total);
  // prepare without the zeros, for setters that write all of the data but its padding.
  void reshape(uint32_t typeEntrySize, uint32_t dataSize, bool keepAttributes);

  // A setter whose arguments lie in this value's own block works on a copy, since it would
  // overwrite or free them.
  bool holds(const void* bytes) const;
  bool holds(const Vector<ByteView>& views) const;
  bool isOneOf(const Vector<FlexData>& values) const;
  template <class Setter, class... Arguments>
  void setThroughCopy(Setter setter, const Arguments&... arguments) {
    FlexData copy(*this);
    (copy.*setter)(arguments...);
    swap(copy);
  }

  // Writes the type entry of a plain type and returns where the data goes.
  uint8_t* beginPlain(FdTypeCode code, uint32_t dataSize);
  // The same for a fixed-size type, but a value that has that type already stays as it is.
  uint8_t* beginScalar(FdTypeCode code);
  template <class T>
  void setScalar(FdTypeCode code, T value);
  template <class T>
  T asNumber() const;
  template <class Text>
  void setTexts(const Vector<uint32_t>& dimensions, const Vector<Text>& elements,
                FdTypeCode elementType);
  template <class Text>
  void getTexts(Vector<Text>& texts) const;

  // Writes the type entry and the dimensions of an array of a plain type; returns where the
  // elements go.
  uint8_t* beginArray(FdTypeCode elementType, const Vector<uint32_t>& dimensions,
                      uint32_t elementBytes);
  uint8_t* beginWaveformArray(uint32_t count, FdTypeCode sampleType, uint32_t elementBytes,
                              bool keepAttributes);
  const uint8_t* findAttribute(const AnsiString& name) const;
  const uint8_t* elementTypeEntry() const;
  const uint8_t* firstElement() const;
  FixedPointFormat fixedPointFormat() const;

  // Throws InvalidArgument for a type that convertElements refuses.
  static void expectConvertible(FdTypeCode code);

  template <class T>
  static void convertElementsTo(uint32_t count, FdTypeCode sourceType, const void* source,
                                void* target);
  template <class T, class S>
  static void convertArray(uint32_t count, const void* source, void* target);

  // All null and zero while the value is empty.
  uint8_t* begin_ = nullptr;
  uint8_t* end_ = nullptr;
  uint8_t* data_ = nullptr;
  uint8_t* typeEntry_ = nullptr;
  uint32_t dataSize_ = 0;
};

// Unlike that of other types, FlexData::deserialize moves no cursor.
template <>
inline FlexData Deserialize<FlexData>(const uint8_t*& cursor, const uint8_t* end) {
  FlexData value;
  value.deserializeAt(cursor, end);
  return value;
}

}  // namespace kq::vel
