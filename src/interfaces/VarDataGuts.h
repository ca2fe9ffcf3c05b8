#pragma once

// The counted objects ("guts") that hold the contents of a VarData which don't fit in the value
// itself. RODEZUV makes and frees them; see VarDataFactories.h.
//
// Counts are atomic and const operations may run on several threads at once. Guts that are shared
// must not be changed: VarData clones them first.

#include <cstdint>
#include <exception>

#include "interfaces/Unknown.h"

class VarData;

namespace kq::vel {
class AbsTime;
class FlexData;
}  // namespace kq::vel

// A dictionary was asked for a key that it doesn't hold.
class KeyErrorException : public std::exception {
 public:
  const char* what() const noexcept override { return "VarData key error"; }
};

class IVarDataGuts : public kq::IUnknown {
 public:
  virtual bool toBool() const = 0;
  virtual double toDouble() const = 0;
  // Orders by content, totally: a NaN equals a NaN and follows every other number. `other` must be
  // of the same kind.
  virtual int32_t compare(const IVarDataGuts& other) const = 0;

 protected:
  ~IVarDataGuts() = default;
};

class IAnsiStringGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0xCC498482, 0x9CDC, 0x11D1, {0x9A, 0xA3, 0x00, 0x00, 0xC0, 0xFB, 0x83, 0xD0}};

  // NUL-terminated; the length counts bytes, without the NUL.
  virtual const char* characters() const = 0;
  virtual uint32_t length() const = 0;

 protected:
  ~IAnsiStringGuts() = default;
};

class IUnicodeStringGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0xCC498483, 0x9CDC, 0x11D1, {0x9A, 0xA3, 0x00, 0x00, 0xC0, 0xFB, 0x83, 0xD0}};

  // NUL-terminated; the length counts UTF-16 units, without the NUL.
  virtual const char16_t* characters() const = 0;
  virtual uint32_t length() const = 0;

 protected:
  ~IUnicodeStringGuts() = default;
};

class IRawGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0xDFDA5DA0, 0xD895, 0x11D1, {0x86, 0xBF, 0x00, 0xA0, 0x24, 0x6D, 0xF4, 0x48}};

  virtual void get(const uint8_t*& bytes, uint32_t& length) const = 0;

 protected:
  ~IRawGuts() = default;
};

class ICellGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0xB30C0A71, 0x6919, 0x11D2, {0x8C, 0x75, 0x00, 0x60, 0x08, 0xC1, 0x63, 0x37}};

  virtual void get(uint16_t& first, uint16_t& second, VarData& value) const = 0;

 protected:
  ~ICellGuts() = default;
};

class IVectorGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0xCC498481, 0x9CDC, 0x11D1, {0x9A, 0xA3, 0x00, 0x00, 0xC0, 0xFB, 0x83, 0xD0}};

  // The most elements that one setElement() fills in.
  static constexpr uint32_t kMaxGap = 1U << 20;

  // Gives Null for an index past the end.
  virtual void elementAt(VarData& element, uint32_t index) const = 0;
  // An index past the end fills the gap with Null; OutOfRange when the gap exceeds kMaxGap.
  virtual void setElement(uint32_t index, VarData element) = 0;
  virtual uint32_t count() const = 0;
  // The caller owns the clone's one reference.
  virtual IVectorGuts* clone() const = 0;

 protected:
  ~IVectorGuts() = default;
};

// A position in a dictionary, valid while the dictionary lives and is not changed. Whoever is
// given one destroys it.
class IDictionaryIterator {
 public:
  virtual void destroy() noexcept = 0;
  virtual void reserved() = 0;
  virtual const VarData& value() const = 0;
  virtual const VarData& key() const = 0;
  virtual VarData& mutableValue() = 0;
  virtual void next() = 0;
  virtual void previous() = 0;
  virtual bool equals(const IDictionaryIterator& other) const = 0;
  virtual IDictionaryIterator* clone() const = 0;

 protected:
  ~IDictionaryIterator() = default;
};

// Iterates in the order of its keys: by type code, then by content.
class IDictionaryGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0x5E0B7C14, 0x2A6D, 0x4F31, {0xB7, 0x42, 0x19, 0x8C, 0x6E, 0xD0, 0x53, 0x01}};

  // Replaces the value of a key that is there already.
  virtual void set(VarData key, VarData value) = 0;
  // Throws KeyErrorException when the key is absent.
  virtual const VarData& find(const VarData& key) const = 0;
  // Inserts Null when the key is absent.
  virtual VarData& findOrInsert(const VarData& key) = 0;
  virtual IDictionaryIterator* begin() = 0;
  virtual IDictionaryIterator* end() = 0;
  // Gives the end when the key is absent.
  virtual IDictionaryIterator* findIterator(const VarData& key) = 0;
  // Does nothing when the key is absent.
  virtual void erase(const VarData& key) = 0;
  virtual bool contains(const VarData& key) const = 0;
  // The caller owns the clone's one reference.
  virtual IDictionaryGuts* clone() const = 0;
  // "{key: value, key: value}", NUL-terminated; the caller frees it with hxd_free.
  virtual char16_t* textForm() const = 0;
  virtual uint32_t count() const = 0;

 protected:
  ~IDictionaryGuts() = default;
};

// Behind both Timestamp and TimeValue.
class ITimeValueGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0x5E0B7C14, 0x2A6D, 0x4F31, {0xB7, 0x42, 0x19, 0x8C, 0x6E, 0xD0, 0x53, 0x02}};

  virtual void getTimestamp(kq::vel::AbsTime& time) const = 0;
  virtual void getTimeValue(kq::vel::AbsTime& time) const = 0;
  // The 16 bytes that stand for the value in its serialised forms.
  virtual const kq::vel::AbsTime& serializedTime() const = 0;

 protected:
  ~ITimeValueGuts() = default;
};

// Writes itself as [u32 word count][words][u32 data length][data], counts and words little-endian.
class IGXVariantGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0x5E0B7C14, 0x2A6D, 0x4F31, {0xB7, 0x42, 0x19, 0x8C, 0x6E, 0xD0, 0x53, 0x03}};

  virtual void get(const uint16_t*& words, uint32_t& wordCount, const uint8_t*& data,
                   uint32_t& dataLength) const = 0;
  virtual uint32_t payloadSize(bool compact) const = 0;
  // `size` is what payloadSize() gave; BufferOverflow when fewer bytes remain.
  virtual void write(uint8_t*& cursor, const uint8_t* end, uint32_t size) const = 0;

 protected:
  ~IGXVariantGuts() = default;
};

// Writes itself as the FlexData's own serialised form.
class IFlexDataGuts : public IVarDataGuts {
 public:
  static constexpr kq::vel::Guid kId{
      0x5E0B7C14, 0x2A6D, 0x4F31, {0xB7, 0x42, 0x19, 0x8C, 0x6E, 0xD0, 0x53, 0x04}};

  virtual const kq::vel::FlexData& flexData() const = 0;
  virtual uint32_t payloadSize(bool compact) const = 0;
  // `size` is what payloadSize() gave; BufferOverflow when fewer bytes remain.
  virtual void write(uint8_t*& cursor, const uint8_t* end, uint32_t size) const = 0;
  // The plain VarData that a scalar stands for; UnableToConvert when there is none.
  virtual void plainValue(VarData& value) const = 0;

 protected:
  ~IFlexDataGuts() = default;
};

class IFlexDataGuts2 : public kq::IUnknown {
 public:
  static constexpr kq::vel::Guid kId{
      0xC1425DA3, 0x5C33, 0x4968, {0x9A, 0xD8, 0xFB, 0xE6, 0x51, 0x7C, 0xCA, 0xE3}};

  // As IFlexDataGuts::plainValue, but leaves `value` alone and reports when there is none.
  virtual void plainValue(VarData& value, bool& success) const = 0;

 protected:
  ~IFlexDataGuts2() = default;
};
