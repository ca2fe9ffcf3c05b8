// The exports for the attributes of data. All but QRBGetDataAttribute refuse a bad argument without
// starting the library. A change is made to a copy of the value, with the handle unlocked.

#include "client/ExportFrame.h"
#include "client/Names.h"
#include "client/data/DataExport.h"

using namespace kq::client;

QRBError QRBGetDataAttribute(QRBData data, const char* name, QRBData* value) {
  return Export([&] {
    Require(!IsNullOrEmpty(name) && value);
    *value = DataHandles::add(CopyOfData(data).getAttribute(name));
  });
}

QRBError QRBSetDataAttribute(QRBData data, const char* name, QRBData value) {
  if (IsNullOrEmpty(name)) return QRBErrorInvalidArgument;
  return Export([&] {
    const DataHandles::Ticket target(data);
    const VarData attribute = NestableValue(value);
    ChangeData(target, [&](QuarnData& changed) { changed.setAttribute(name, attribute); });
  });
}

QRBError QRBDeleteDataAttribute(QRBData data, const char* name) {
  if (IsNullOrEmpty(name)) return QRBErrorInvalidArgument;
  return Export(
      [&] { ChangeData(data, [&](QuarnData& changed) { changed.deleteAttribute(name); }); });
}

QRBError QRBCheckDataAttribute(QRBData data, const char* name, uint32_t* exists) {
  if (IsNullOrEmpty(name) || !exists) return QRBErrorInvalidArgument;
  *exists = 0;
  return Export([&] { *exists = CopyOfData(data).hasAttribute(name); });
}

QRBError QRBGetNumberOfDataAttributes(QRBData data, uint64_t* count) {
  if (!count) return QRBErrorInvalidArgument;
  *count = 0;
  return Export([&] { *count = CopyOfData(data).attributeCount(); });
}

QRBError QRBGetDataAttributeNames(QRBData data, char** names, uint64_t capacity) {
  if (!names || capacity == 0) return QRBErrorInvalidArgument;
  return Export([&] { CopyOfData(data).attributeNames(names, capacity); });
}
