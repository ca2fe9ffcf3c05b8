#pragma once

#include <cstdint>
#include <utility>

#include "client/HandleTable.h"
#include "hoskel.h"
#include "interfaces/RealTime.h"
#include "kq/vel/AbsTime.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::client {

// A value with the quality, server error and timestamp that came with it. It is cheap to copy, and
// has no lock of its own: that is its handle's.
class QuarnData {
 public:
  QuarnData() = default;
  explicit QuarnData(VarData value) noexcept : value_(std::move(value)), present_(Present::Value) {}
  QuarnData(uint32_t present, const VarData* value, uint64_t quality, uint32_t serverError,
            const vel::AbsTime* timestamp) noexcept {
    set(present, value, quality, serverError, timestamp);
  }

  QuarnData clone() const noexcept { return *this; }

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

 private:
  VarData value_;
  uint64_t quality_ = 0;
  vel::AbsTime timestamp_ = vel::AbsTime::minimum();
  uint32_t serverError_ = 0;
  uint32_t present_ = 0;
};

using DataHandles = HandleTable<QRBData, QuarnData, kDataTag, QRBErrorInvalidDataHandle>;

// The data, locked for as long as the result lives.
inline DataHandles::Locked CheckDataHandle(QRBData handle) { return DataHandles::Locked(handle); }

}  // namespace kq::client
