/*
 * Builds clusters and arrays of clusters, and takes clusters apart again. A cluster's type entry
 * lists the descriptors of its elements, each behind a length, while its data holds their values
 * in the same order, padded to even sizes. Writers check and measure everything, reshape once and
 * then fill in. Readers move one cursor through the descriptors and one through the data in step,
 * since neither position can be computed from an index.
 */
#include <utility>

#include "kq/vel/NumericCast.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdMeasure.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {

using fd::kCompoundHeaderSize;
using fd::kLengthSize;
using fd::kPlainElementSize;

FlexData::FlexData(const Vector<FlexData>& elements) : FlexData() { setCluster(elements); }

FlexData::FlexData(const Vector<FdTypeCode>& fieldTypes, const Vector<ByteView>& elements)
    : FlexData() {
  setClusterArray(fieldTypes, elements);
}

void FlexData::setCluster(const Vector<FlexData>& elements) {
  // The count is stored in 16 bits, so 65535 elements is the limit.
  if (elements.empty() || elements.size() > UINT16_MAX) throw WithLocation(InvalidArgument());
  // If this object is among the elements, the reshape would destroy a value still to be written.
  if (isOneOf(elements)) return setThroughCopy(&FlexData::setCluster, elements);

  // Spare bytes after an element's data stay behind: they would displace the elements after it.
  Vector<fd::Parts> parts;
  parts.reserve(elements.size());
  uint64_t entrySize = kCompoundHeaderSize;
  uint64_t dataSize = 0;
  for (const FlexData& element : elements) {
    parts.push_back(fd::CheckNested(&element, 1));
    entrySize += kLengthSize + parts.back().descriptor.size();
    // Padding is counted per element, as WritePadded adds it below: data of 1, 4 and 3 bytes takes
    // 2 + 4 + 4 = 10.
    dataSize += fd::RoundEven(parts.back().data.size());
  }

  reshape(NumericCast<uint32_t>(entrySize), NumericCast<uint32_t>(dataSize),
          /*keepAttributes=*/true);
  uint8_t* entry =
      fd::Write(typeEntry_, data_, FdTypeCode::Cluster, static_cast<uint16_t>(elements.size()));
  uint8_t* data = data_;
  for (const fd::Parts& part : parts) {
    entry = fd::Write(entry, data_, kLengthSize + part.descriptor.size());
    entry = fd::WriteBytes(entry, data_, part.descriptor.data(), part.descriptor.size());
    data = fd::WritePadded(data, dataEnd(), part.data.data(), part.data.size());
  }
}

void FlexData::getClusterElements(Vector<FlexData>& elements) const {
  expectType(FdTypeCode::Cluster);
  Vector<FlexData> result;
  result.resize(elementCount());
  const uint8_t* entry = fd::SkipClusterElements(typeEntry_, 0, data_);
  const uint8_t* data = data_;
  // Works on a local vector, so the caller's keeps its contents if an element turns out to be
  // malformed.
  for (FlexData& element : result) fd::NextClusterElement(entry, data, dataEnd(), &element);
  elements.swap(result);
}

void FlexData::getClusterElement(uint32_t index, FlexData& element) const {
  expectType(FdTypeCode::Cluster);
  if (index >= elementCount()) throw WithLocation(OutOfRange());
  const uint8_t* entry = fd::SkipClusterElements(typeEntry_, 0, data_);
  const uint8_t* data = data_;
  // A null target moves both cursors on without building the element; index 2 takes two such
  // steps.
  for (uint32_t i = 0; i < index; ++i) fd::NextClusterElement(entry, data, dataEnd(), nullptr);
  fd::NextClusterElement(entry, data, dataEnd(), &element);
}

// Makes a one-dimensional array of clusters from records whose fields lie packed, without padding.
// Fields are padded as they are stored: an Int8 and an Int32 take 5 bytes in a record and 2 + 4 =
// 6 in the buffer, so three records need 4 + 3 * 6 = 22 bytes of data. With no records the data is
// just a dimension size of 0.
void FlexData::setClusterArray(const Vector<FdTypeCode>& fieldTypes,
                               const Vector<ByteView>& elements) {
  if (fieldTypes.empty()) throw WithLocation(InvalidArgument());
  if (fieldTypes.size() > UINT16_MAX)
    throw WithLocation(InvalidArgument2("Cluster has too many elements.  Max elements is 2^16."));
  uint32_t packedSize = 0;
  uint64_t paddedSize = 0;
  for (const FdTypeCode type : fieldTypes) {
    if (!fd::IsFixedSize(type)) {
      throw WithLocation(
          InvalidArgument2("Invalid cluster element type.  Each type must be fixed size."));
    }
    packedSize += fd::FixedDataSize(type);
    paddedSize += fd::RoundEven(fd::FixedDataSize(type));
  }
  for (const ByteView& element : elements) {
    if (element.size() != packedSize)
      throw WithLocation(InvalidArgument2("Invalid size of an array element"));
  }
  if (holds(elements)) return setThroughCopy(&FlexData::setClusterArray, fieldTypes, elements);

  // The length of the cluster's entry inside the array's entry; it counts its own field and one
  // length and code per field type.
  const uint32_t clusterSize =
      kLengthSize + kCompoundHeaderSize + kPlainElementSize * fieldTypes.size();
  reshape(kCompoundHeaderSize + clusterSize,
          NumericCast<uint32_t>(kLengthSize + paddedSize * elements.size()),
          /*keepAttributes=*/true);
  uint8_t* cursor = fd::Write(typeEntry_, data_, FdTypeCode::Array, uint16_t{1}, clusterSize,
                              FdTypeCode::Cluster, static_cast<uint16_t>(fieldTypes.size()));
  for (const FdTypeCode type : fieldTypes)
    cursor = fd::Write(cursor, data_, kPlainElementSize, type);

  cursor = fd::Write(data_, dataEnd(), elements.size());
  for (const ByteView& element : elements) {
    const uint8_t* field = element.data();
    for (const FdTypeCode type : fieldTypes) {
      const uint32_t size = fd::FixedDataSize(type);
      // Keeps the start of the field just written, which the next line needs, while the cursor
      // moves on past the padding.
      uint8_t* stored = std::exchange(cursor, fd::WritePadded(cursor, dataEnd(), field, size));
      // A Bool8 field may arrive as a byte other than 0 or 1; whatever isn't zero is stored as the
      // one byte for true.
      if (type == FdTypeCode::Bool8) *stored = fd::BoolByte(*field != 0);
      // The source moves by the packed size, unlike the cursor.
      field += size;
    }
  }
}

}  // namespace kq::vel
