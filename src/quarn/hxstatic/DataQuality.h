#pragma once

#include <cstdint>

#include "kq/vel/StringBase.h"

// The bits of a value's quality word, a uint64_t. Each names one condition.
struct DataQuality {
  enum Bit : uint64_t {
    Good = 0,
    Stale = 0x1,
    SensorFailure = 0x2,
    DeviceError = 0x4,
    ServerFailure = 0x8,
    CommunicationFailure = 0x10,
    Nonexistent = 0x20,
    NoKnownValue = 0x40,
    Inactive = 0x80,
    Forced = 0x100,
    LowLimited = 0x200,
    HighLimited = 0x400,
    Constant = 0x800,
    SensorInaccurate = 0x1000,
    EULimitsExceeded = 0x2000,
    Subnormal = 0x4000,
    MathException = 0x8000,
    CommLinkFailure = 0x1'0000,
    Connecting = 0x2'0000,
    DNSFailure = 0x4'0000,
    HostUnreachable = 0x8'0000,
    ServiceLookupFailure = 0x10'0000,
    Disconnected = 0x20'0000,
    ProcessFailure = 0x40'0000,
    ResolveURLFailure = 0x80'0000,
    AccessDenied = 0x100'0000,
    InvalidURL = 0x200'0000,
    AppDefined1 = 0x400'0000,
    AppDefined2 = 0x800'0000,
    AppDefined3 = 0x1000'0000,
    InAlarm = 0x2000'0000,
    SubscriptionFailure = 0x4000'0000,
    ClientReadBufferFull = 0x1'0000'0000,
    ClientReadBufferOverflowed = 0x2'0000'0000,
    ServerWriteBufferFull = 0x4'0000'0000,
    ServerWriteBufferOverflowed = 0x8'0000'0000,
    NetworkBuffersFull = 0x10'0000'0000,
  };

  static constexpr uint64_t kBufferBits = ClientReadBufferFull | ClientReadBufferOverflowed |
                                          ServerWriteBufferFull | ServerWriteBufferOverflowed |
                                          NetworkBuffersFull;
  // The conditions under which a value can still be used.
  static constexpr uint64_t kAcceptableBits =
      Forced | LowLimited | HighLimited | Constant | InAlarm | kBufferBits;
  // Every bit above the last one that has a name.
  static constexpr uint64_t kFaultBits = ~(NetworkBuffersFull * 2 - 1);
};

constexpr bool IsQualityAcceptable(uint64_t quality) {
  return (quality & ~DataQuality::kAcceptableBits) == 0;
}

constexpr bool IsQuality32Acceptable(uint32_t quality) { return IsQualityAcceptable(quality); }

constexpr bool QualityHasFault(uint64_t quality, int32_t serverError) {
  return (quality & DataQuality::kFaultBits) != 0 || serverError < 0;
}

// The text of one bit: "good" for 0, and empty for anything but a single bit that has a name.
kq::vel::AnsiString QualityBitToString(uint32_t bit);
// The same for the low word, followed directly by the texts of the buffer bits that are set.
kq::vel::AnsiString QualityBit64ToString(uint64_t bit);

// The texts of the bits that are set, lowest first and joined by `separator`; "good" for 0.
kq::vel::AnsiString Quality32ToString(uint32_t quality, const kq::vel::AnsiString& separator);
kq::vel::AnsiString Quality64ToString(uint64_t quality, const kq::vel::AnsiString& separator);
kq::vel::AnsiString GetQualityDescription(uint64_t quality, const kq::vel::AnsiString& separator);
