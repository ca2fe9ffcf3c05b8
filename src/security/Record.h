#pragma once

// The frame of every stored access-control value: a u32 length that counts the whole record, u32
// flags, and then the fields that the flags announce. A reader steps over whatever follows the
// fields that it knows, so later versions can add more.
//
// The classes built on this write nothing unless all of it fits (BufferOverflow), and when reading
// fails (DeserializationError) they and the cursor stay as they were.

#include <cstdint>

#include "kq/vel/SafeInteger.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/Vector.h"

namespace kq::security {

inline constexpr uint32_t kRecordHeaderSize = 2 * sizeof(uint32_t);

// One field of a record to be written. A field that isn't present leaves its flag clear.
template <typename T>
struct Field {
  uint32_t flag;
  const T& value;
  bool present = true;
};

template <typename T>
Field(uint32_t, const T&) -> Field<T>;
template <typename T>
Field(uint32_t, const T&, bool) -> Field<T>;

// The value of a field that is nothing but its flag.
struct NoBytes {
  uint32_t serializedSize() const { return 0; }
  void serialize(uint8_t*& /*cursor*/, const uint8_t* /*end*/) const {}
};

// Called with the fields of a record, in their order: gives its size.
struct RecordSizer {
  template <typename... T>
  uint32_t operator()(const Field<T>&... fields) const {
    return (vel::SafeInteger(kRecordHeaderSize) + ... +
            (fields.present ? vel::SerializedSize(fields.value) : 0));
  }
};

// Called in the same way: writes the record.
struct RecordWriter {
  template <typename... T>
  void operator()(const Field<T>&... fields) const {
    const uint32_t length = RecordSizer()(fields...);
    vel::EnsureWritable(length, cursor, end);
    vel::Serialize(length, cursor, end);
    vel::Serialize<uint32_t>((... | (fields.present ? fields.flag : 0)), cursor, end);
    (..., (fields.present ? vel::Serialize(fields.value, cursor, end) : void()));
  }

  uint8_t*& cursor;
  const uint8_t* end;
};

// Reads the fields of one record, in their order, and never beyond its length.
class RecordReader {
 public:
  RecordReader(const uint8_t* start, const uint8_t* bufferEnd) : cursor_(start) {
    const auto length = vel::Deserialize<uint32_t>(cursor_, bufferEnd);
    vel::EnsureReadable(length, start, bufferEnd);
    end_ = start + length;
    flags_ = vel::Deserialize<uint32_t>(cursor_, end_);
  }

  bool has(uint32_t flag) const { return (flags_ & flag) != 0; }

  // A field that the record lacks keeps its value.
  template <typename T>
  void read(uint32_t flag, T& field) {
    if (!has(flag)) return;
    if constexpr (vel::Scalar<T>) {
      field = vel::Deserialize<T>(cursor_, end_);
    } else {
      field.deserialize(cursor_, end_);
    }
  }

  template <typename T>
  void read(uint32_t flag, vel::Vector<T>& field) {
    if (has(flag)) field = vel::DeserializeVector<T>(cursor_, end_);
  }

  const uint8_t* end() const { return end_; }

 private:
  const uint8_t* cursor_;
  const uint8_t* end_ = nullptr;
  uint32_t flags_ = 0;
};

}  // namespace kq::security
