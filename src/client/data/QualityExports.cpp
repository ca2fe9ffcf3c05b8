// The exports for what comes with a value: its quality, server error and timestamp.

#include "client/CallerMemory.h"
#include "client/ExportFrame.h"
#include "client/Names.h"
#include "client/data/QuarnData.h"
#include "platform/Time.h"
#include "quarn/hxstatic/DataQuality.h"

using namespace kq;
using namespace kq::client;

namespace {

constexpr char kDefaultSeparator[] = "; ";
constexpr double kMillisecondsPerSecond = 1000.0;

// Stores the item whether it came with the value or not.
template <class Item, class Getter>
QRBError GetItem(QRBData data, Present::Flag flag, Getter getter, Item* item) {
  return Export([&] {
    Require(item);
    const QuarnData fields = CheckDataHandle(data)->withoutValue();
    *item = (fields.*getter)();
    return fields.has(flag) ? QRBSuccess : QRBNotPresent;
  });
}

}  // namespace

QRBError QRBGetDataQuality(QRBData data, QRBQuality* quality) {
  return GetItem(data, Present::Quality, &QuarnData::quality, quality);
}

QRBError QRBGetDataServerError(QRBData data, uint32_t* serverError) {
  return GetItem(data, Present::ServerError, &QuarnData::serverError, serverError);
}

QRBError QRBGetDataUTCTimestamp(QRBData data, uint64_t* timestamp) {
  return GetItem(data, Present::Timestamp, &QuarnData::utcTimestamp, timestamp);
}

QRBError QRBCheckDataQuality(QRBQuality quality, uint32_t* usable) {
  return Export([&] {
    Require(usable);
    *usable = IsQualityAcceptable(quality);
  });
}

QRBError QRBGetDataQualityDescription(QRBQuality quality, const char* separator,
                                      char** description) {
  return Export([&] {
    Require(description);
    const vel::AnsiString joint(IsNullOrEmpty(separator) ? kDefaultSeparator : separator);
    *description = NewCallerString(GetQualityDescription(quality, joint).data()).release();
  });
}

QRBError QRBGetTimestampInfo(uint64_t timestamp, uint32_t* year, uint32_t* month, uint32_t* day,
                             uint32_t* hour, uint32_t* minute, double* seconds) {
  return Export([&] {
    platform::SystemTime time;
    Require(platform::FileTimeToSystemTime(timestamp, time));
    if (year) *year = time.year;
    if (month) *month = time.month;
    if (day) *day = time.day;
    if (hour) *hour = time.hour;
    if (minute) *minute = time.minute;
    if (seconds) *seconds = time.second + time.milliseconds / kMillisecondsPerSecond;
  });
}
