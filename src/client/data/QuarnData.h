#pragma once

#include <cstdarg>
#include <cstdint>
#include <utility>

#include "client/HandleTable.h"
#include "hoskel.h"
#include "interfaces/RealTime.h"
#include "kq/vel/AbsTime.h"
#include "kq/vel/Vector.h"
#include "kq/vel/osdep/BriefLocks.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::client {

// A value with the quality, server error and timestamp that came with it. It is cheap to copy, and
// has no lock of its own: that is its handle's.
//
// The operations are the bodies of the exports that hoskel.h describes, and throw their codes. A
// setter changes only the value, and not at all when it throws. Those that take or make handles
// lock them, so they are for an object that is in no handle: see DataExport.h.
class QuarnData {
 public:
  QuarnData() = default;
  explicit QuarnData(VarData value) noexcept : value_(std::move(value)), present_(Present::Value) {}
  explicit QuarnData(vel::FlexData&& value) : QuarnData(VarData(std::move(value))) {
    timestamp_ = vel::AbsTime();
  }
  QuarnData(uint32_t present, const VarData* value, uint64_t quality, uint32_t serverError,
            const vel::AbsTime* timestamp) noexcept {
    set(present, value, quality, serverError, timestamp);
  }

  QuarnData clone() const noexcept { return *this; }
  // The quality, server error and timestamp, and whether each is present, with a Null value: no
  // more than fixed-size fields are copied.
  QuarnData withoutValue() const noexcept {
    QuarnData fields;
    fields.quality_ = quality_;
    fields.timestamp_ = timestamp_;
    fields.serverError_ = serverError_;
    fields.present_ = present_;
    return fields;
  }

  // Overwrites every field. One that isn't present, or is null, becomes Null, 0 or no time.
  void set(uint32_t present, const VarData* value, uint64_t quality, uint32_t serverError,
           const vel::AbsTime* timestamp) noexcept {
    present_ = present;
    value_ = value && has(Present::Value) ? *value : VarData();
    quality_ = has(Present::Quality) ? quality : 0;
    serverError_ = has(Present::ServerError) ? serverError : 0;
    timestamp_ = timestamp && has(Present::Timestamp) ? *timestamp : vel::AbsTime::minimum();
  }

  bool has(Present::Flag field) const noexcept { return (present_ & field) != 0; }
  const VarData& value() const noexcept { return value_; }
  uint64_t quality() const noexcept { return quality_; }
  uint32_t serverError() const noexcept { return serverError_; }
  const vel::AbsTime& timestamp() const noexcept { return timestamp_; }
  // In units of 100 ns since 1601.
  uint64_t utcTimestamp() const;

  // Trades values, and nothing else.
  void swapValue(QuarnData& other) noexcept { value_.swap(other.value_); }
  // Makes the value a FlexData, as one that goes into another must be, and shares it. For the
  // value of a handle, see NestableValue.
  VarData nestableValue();

  void setScalar(QRBDataType type, va_list arguments);
  void getScalar(QRBDataType type, void* value) const;

  void setArray(QRBDataType type, const void* elements, uint64_t dimensionCount,
                const uint64_t* sizes);
  void dimensions(uint64_t dimensionCount, uint64_t* sizes) const;
  void getArray(QRBDataType type, void* elements, uint64_t count) const;

  void setStruct(const QRBData* fields, uint64_t count);
  uint16_t structFieldCount() const;
  void getStructFields(QRBData* fields, uint64_t count) const;

  QRBWaveformState waveformState() const;
  void setWaveform(QRBDataType type, uint64_t sampleCount, const void* samples,
                   const QRBAbsTime& t0, double dt, QRBData attributes);
  void waveformInfo(QRBDataType& type, uint64_t& sampleCount) const;
  void getWaveform(QRBDataType type, uint64_t capacity, void* samples, QRBAbsTime& t0, double& dt,
                   QRBData& attributes) const;
  void setWaveforms(uint64_t count, QRBDataType type, const uint64_t* sampleCounts,
                    const void* const* samples, const QRBAbsTime* t0s, const double* dts,
                    const QRBData* attributes);
  void waveformsInfo(uint64_t& count, QRBDataType& type) const;
  void waveformsCounts(uint64_t count, uint64_t* sampleCounts) const;
  void getWaveforms(uint64_t count, QRBDataType type, const uint64_t* capacities,
                    void* const* samples, QRBAbsTime* t0s, double* dts, QRBData* attributes) const;

  // `attribute` is some handle's NestableValue().
  void setAttribute(const char* name, const VarData& attribute);
  QuarnData getAttribute(const char* name) const;
  bool hasAttribute(const char* name) const;
  void deleteAttribute(const char* name);
  uint32_t attributeCount() const;
  void attributeNames(char** names, uint64_t capacity) const;

 private:
  void requireValue() const { Require(!value_.isNull(), QRBErrorDataEmpty); }
  // The value, which must be in that state.
  const vel::FlexData& waveformValue(QRBWaveformState state) const;
  // The value, which must have a place for attributes.
  const vel::FlexData& attributeCarrier() const;

  VarData value_;
  uint64_t quality_ = 0;
  vel::AbsTime timestamp_ = vel::AbsTime::minimum();
  uint32_t serverError_ = 0;
  uint32_t present_ = 0;
};

// Values are built and taken apart with no handle locked, so a data handle is locked only to share
// or swap its value, or to read a field: see DataExport.h.
using DataHandles =
    HandleTable<QRBData, QuarnData, kDataTag, QRBErrorInvalidDataHandle, vel::osdep::BriefLock>;

// The data, locked for as long as the result lives.
inline DataHandles::Locked CheckDataHandle(QRBData handle) { return DataHandles::Locked(handle); }

// The handle's value, made a FlexData in the handle first where it is not one yet.
VarData NestableValue(QRBData handle);

// Each stores all that it is to, or nothing.
void NewDataHandles(vel::Vector<vel::FlexData> values, QRBData* handles);
void NewCallerStrings(const vel::Vector<vel::AnsiString>& texts, char** strings);

}  // namespace kq::client
