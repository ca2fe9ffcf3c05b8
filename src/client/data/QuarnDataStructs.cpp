/*
 * Builds a struct value from data handles and splits one up into new handles. A struct is stored
 * as a FlexData cluster, and StructFieldCount both recognizes it and counts its fields.
 * getStructFields depends on that test before it dereferences the FlexData.
 */
#include <algorithm>
#include <span>

#include "client/data/DataTypes.h"
#include "client/data/QuarnData.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {
namespace {

using vel::FlexData;

uint16_t StructFieldCount(const VarData& value) {
  Require(!value.isNull(), QRBErrorDataEmpty);
  const FlexData* flex = FlexDataOf(value);
  // A waveform is refused here even if its type code is Cluster.
  Require(flex && flex->typeCode() == vel::FdTypeCode::Cluster && !flex->isWaveform(),
          QRBErrorNotAStruct);
  return static_cast<uint16_t>(flex->elementCount());
}

}  // namespace

void QuarnData::setStruct(const QRBData* fields, uint64_t count) {
  vel::Vector<FlexData> elements;
  for (QRBData field : std::span(fields, count)) {
    const VarData element = NestableValue(field);
    elements.push_back(*element.asFlexData());
  }
  // Assigned after every field has been read, so a field that fails leaves the old value.
  value_ = VarData(FlexData(elements));
}

uint16_t QuarnData::structFieldCount() const { return StructFieldCount(value_); }

void QuarnData::getStructFields(QRBData* fields, uint64_t count) const {
  Require(count == structFieldCount());
  // Filled only once the count is known to match; if the split then fails, the caller finds nulls.
  std::fill_n(fields, count, nullptr);
  vel::Vector<FlexData> elements;
  value_.asFlexData()->getClusterElements(elements);
  NewDataHandles(std::move(elements), fields);
}

}  // namespace kq::client
