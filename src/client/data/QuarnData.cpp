#include "client/data/QuarnData.h"

#include <utility>
#include <vector>

#include "client/CallerMemory.h"
#include "client/data/DataExport.h"
#include "client/data/DataTypes.h"
#include "kq/vel/TimeUnits.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {

uint64_t QuarnData::utcTimestamp() const {
  return static_cast<uint64_t>(vel::AbsTimeToFileTimeTicks(timestamp_));
}

VarData QuarnData::nestableValue() {
  EnsureFlexDataValue(value_, /*allowEmpty=*/false);
  return value_;
}

// The value and the ticket are taken under one lock, so that a conversion is made only to the
// handle whose value was found to need it.
VarData NestableValue(QRBData handle) {
  auto found = [&] {
    const DataHandles::Locked data = CheckDataHandle(handle);
    return std::pair(data->value(), data.ticket());
  }();
  VarData value = std::move(found.first);
  if (value.is(VarDataType::FlexData)) return value;
  ChangeData(found.second, [&](QuarnData& data) { value = data.nestableValue(); });
  return value;
}

void NewDataHandles(vel::Vector<vel::FlexData> values, QRBData* handles) {
  std::vector<DataHandles::Owned> made;
  made.reserve(values.size());
  for (vel::FlexData& value : values) made.emplace_back(QuarnData(std::move(value)));
  for (DataHandles::Owned& handle : made) *handles++ = handle.release();
}

void NewCallerStrings(const vel::Vector<vel::AnsiString>& texts, char** strings) {
  std::vector<CallerString> copies;
  copies.reserve(texts.size());
  for (const vel::AnsiString& text : texts)
    copies.push_back(NewCallerBuffer(text.data(), text.length()));
  ReleaseStrings(std::move(copies), strings);
}

}  // namespace kq::client
